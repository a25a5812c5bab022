#!/usr/bin/env bash
# capas.sh: checks that every #include "folder/file.h" of the program goes
# down the layers written in scripts/capas.txt, and that the libraries the
# CMakeLists.txt files link (lumbra_modulo's DEPENDE lists, the executables'
# target_link_libraries) describe the same graph as that table. Prints each
# wrong include as file:line, each folder whose two graphs differ, and fails
# when there is one.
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
listas=$(mktemp)
trap 'rm -f "$archivos" "$inclusiones" "$listas"' EXIT
find "${carpetas[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort >"$archivos"
# path:line:#include "x/y.h"
xargs -r grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/' <"$archivos" >"$inclusiones" || true

# What both checks below read: the table, and a folder's line in it.
tabla_awk='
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
# Reads the table into permitidas[folder] = "folder folder ..."; returns how
# many lines are not "folder: folders" (printed unless callado).
function leer_tabla(callado,    linea, c, r, malas) {
    malas = 0
    while ((getline linea < tabla) > 0) {
        sub(/#.*/, "", linea)
        if (linea ~ /^[[:space:]]*$/) continue
        if (linea !~ /:/) {
            if (!callado) print tabla ": not \"folder: folders\": " linea
            malas++
            continue
        }
        c = linea; sub(/:.*/, "", c); gsub(/[[:space:]]/, "", c)
        r = linea; sub(/^[^:]*:/, "", r); gsub(/[[:space:]]+/, " ", r); sub(/^ /, "", r); sub(/ $/, "", r)
        permitidas[c] = r
    }
    close(tabla)
    return malas
}
'

awk -v tabla="$tabla" "$tabla_awk"'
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
    fallos = leer_tabla(0)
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
' "$archivos" "$inclusiones" || fallo_inclusiones=1

# The link graph: every CMakeLists.txt of the program's folders.
find "${carpetas[@]}" -type f -name CMakeLists.txt | sort >"$listas"
awk -v tabla="$tabla" "$tabla_awk"'
# The arguments of every call of `orden` in `texto`, one call per element of
# `llamadas` (calls of these functions hold no parentheses inside).
function llamadas_de(texto, orden, llamadas,    n, a) {
    n = 0
    while (match(texto, orden "\\([^)]*\\)")) {
        a = substr(texto, RSTART + length(orden) + 1, RLENGTH - length(orden) - 2)
        gsub(/^[[:space:]]+|[[:space:]]+$/, "", a)
        llamadas[++n] = a
        texto = substr(texto, RSTART + RLENGTH)
    }
    return n
}
# Every folder reachable from c through the arrows of grafo (c excluded),
# as " a b c " in alcance_de[c].
function cerrar(grafo, alcance_de, c,    pila, n, x, i, k, lista, visto, r) {
    n = 1; pila[1] = c; visto[c] = 1; r = " "
    while (n > 0) {
        x = pila[n--]
        k = split(grafo[x], lista, " ")
        for (i = 1; i <= k; i++)
            if (!(lista[i] in visto)) { visto[lista[i]] = 1; pila[++n] = lista[i]; r = r lista[i] " " }
    }
    alcance_de[c] = r
}
BEGIN { leer_tabla(1) }  # the first check reports a malformed line
{
    archivo = $0; texto = ""
    while ((getline linea < archivo) > 0) { sub(/#.*/, "", linea); texto = texto " " linea }
    close(archivo)
    d = carpeta(archivo)
    n = llamadas_de(texto, "lumbra_modulo", ll)
    for (i = 1; i <= n; i++) {
        k = split(ll[i], p, /[[:space:]]+/)
        objetivo[p[1]] = d; lista_de[p[1]] = archivo
        depende = 0
        for (j = 2; j <= k; j++) {
            if (p[j] == "DEPENDE") { depende = 1; continue }
            if (depende) enlaces[p[1]] = enlaces[p[1]] " " p[j]
        }
    }
    n = llamadas_de(texto, "add_executable", ll)
    for (i = 1; i <= n; i++) { split(ll[i], p, /[[:space:]]+/); objetivo[p[1]] = d; lista_de[p[1]] = archivo }
    n = llamadas_de(texto, "target_link_libraries", ll)
    for (i = 1; i <= n; i++) {
        k = split(ll[i], p, /[[:space:]]+/)
        for (j = 2; j <= k; j++)
            if (p[j] !~ /^(PUBLIC|PRIVATE|INTERFACE)$/) enlaces[p[1]] = enlaces[p[1]] " " p[j]
    }
}
END {
    fallos = 0
    for (t in objetivo) {
        desde = listada(objetivo[t])
        if (desde == "") { print lista_de[t] ": " objetivo[t] " has no line in " tabla; fallos++; continue }
        tiene[desde] = 1
        k = split(enlaces[t], lista, " ")
        for (i = 1; i <= k; i++) {
            if (lista[i] !~ /^lumbra_/) continue      # Qt and the system libraries
            if (!(lista[i] in objetivo)) { print lista_de[t] ": " t " links " lista[i] ", which no folder of the program builds"; fallos++; continue }
            hacia = listada(objetivo[lista[i]])
            if (hacia != "" && hacia != desde) enlazadas[desde] = enlazadas[desde] " " hacia
        }
    }
    for (c in permitidas) {
        if (!(c in tiene)) { print tabla ": " c " has a line but no library or program in its CMakeLists.txt"; fallos++; continue }
        cerrar(permitidas, por_tabla, c)
        cerrar(enlazadas, por_enlace, c)
        k = split(por_tabla[c], lista, " ")
        for (i = 1; i <= k; i++)
            if (index(por_enlace[c], " " lista[i] " ") == 0) {
                print tabla ": " c " may include " lista[i] ", which the libraries it links do not reach"; fallos++
            }
        k = split(por_enlace[c], lista, " ")
        for (i = 1; i <= k; i++)
            if (index(por_tabla[c], " " lista[i] " ") == 0) {
                print c "/CMakeLists.txt: " c " links " lista[i] ", which " tabla " does not let it include"; fallos++
            }
    }
    if (fallos) { print fallos " difference(s) between " tabla " and the CMake link lists"; exit 1 }
}
' "$listas" || fallo_enlaces=1
[ -z "${fallo_inclusiones:-}" ] && [ -z "${fallo_enlaces:-}" ]
