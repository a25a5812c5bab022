#!/usr/bin/env bash
# capas.sh: checks that every #include "folder/file.h" of the program goes
# down the layers written in scripts/capas.txt. Prints each wrong include as
# file:line and fails when there is one.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
tabla=scripts/capas.txt

# The program's folders: everything but the tests, benchmarks, build output
# and the build's own files.
carpetas=()
for d in */; do
  d=${d%/}
  case "$d" in tests|bench|cmake|scripts|build*) continue ;; esac
  carpetas+=("$d")
done

archivos=$(mktemp)
inclusiones=$(mktemp)
trap 'rm -f "$archivos" "$inclusiones"' EXIT
find "${carpetas[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort >"$archivos"
# path:line:#include "x/y.h"
xargs -r grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/' <"$archivos" >"$inclusiones" || true

awk -v tabla="$tabla" '
function carpeta(ruta) { sub(/\/[^\/]*$/, "", ruta); return ruta }
# The nearest folder of the table at or above d; "" when none.
function listada(d) {
    while (d != "") {
        if (d in permitidas) return d
        if (d !~ /\//) return ""
        d = carpeta(d)
    }
    return ""
}
# Every folder reachable from c through the table (c itself included).
function alcance(c,    pila, n, x, i, k, lista) {
    if (c in cerrado) return
    delete visto
    n = 1; pila[1] = c; visto[c] = 1
    while (n > 0) {
        x = pila[n--]
        k = split(permitidas[x], lista, " ")
        for (i = 1; i <= k; i++)
            if (!(lista[i] in visto)) { visto[lista[i]] = 1; pila[++n] = lista[i] }
    }
    for (x in visto) puede[c, x] = 1
    cerrado[c] = 1
}
BEGIN {
    fallos = 0
    while ((getline linea < tabla) > 0) {
        sub(/#.*/, "", linea)
        if (linea ~ /^[[:space:]]*$/) continue
        if (linea !~ /:/) { print tabla ": not \"folder: folders\": " linea; fallos++; continue }
        c = linea; sub(/:.*/, "", c); gsub(/[[:space:]]/, "", c)
        r = linea; sub(/^[^:]*:/, "", r); gsub(/[[:space:]]+/, " ", r); sub(/^ /, "", r); sub(/ $/, "", r)
        permitidas[c] = r
    }
    for (c in permitidas) {
        k = split(permitidas[c], lista, " ")
        for (i = 1; i <= k; i++)
            if (!(lista[i] in permitidas)) { print tabla ": " c " names " lista[i] ", which has no line"; fallos++ }
    }
}
FNR == NR { existe[$0] = 1; next }
{
    archivo = $0; sub(/:.*/, "", archivo)
    resto = $0; sub(/^[^:]*:/, "", resto)
    num = resto; sub(/:.*/, "", num)
    inc = resto; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
    if (!(inc in existe)) next          # not a file of the program
    desde = listada(carpeta(archivo))
    hacia = listada(carpeta(inc))
    if (desde == "") { print archivo ": its folder has no line in " tabla; fallos++; next }
    if (hacia == "") { print archivo ":" num ": " inc ": its folder has no line in " tabla; fallos++; next }
    if (desde == hacia) next
    alcance(desde)
    if ((desde, hacia) in puede) next
    print archivo ":" num ": " desde " may not include " hacia " (" inc ")"
    fallos++
}
END {
    if (fallos) { print fallos " include(s) against the layers of " tabla; exit 1 }
}
' "$archivos" "$inclusiones"
