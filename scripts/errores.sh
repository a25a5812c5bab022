#!/usr/bin/env bash
# errores.sh: checks that the program raises no error number written by hand.
# The numbers and texts of the errors the program raises stand once, in the
# error table (library/base/ErroresRuntime.h), and are raised by their names
# (LanzarErrorRuntime(ErrConexionCerrada), redaccion::ConteoSinConexion...):
# a number written where an error is made, such as ErrorLibreria{3704, ...},
# d->Error(2812, ...), LanzarErrorRuntime(13) or the number on the line after
# "ErrorLibreria{", may be one the table lacks, or words otherwise. Prints
# each as file:line and fails when there is one.
# Comments and text literals do not count. The tests and the benchmarks may
# raise any number. The grid's ErrorGrilla is left out: it carries the grid
# control's own numbers and English texts, written beside the grid.
#
#   scripts/errores.sh [ROOT]     ROOT: the tree to check (default: this one)
set -euo pipefail
raiz=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$raiz"
tabla=library/base/ErroresRuntime.h

# The program's sources: in the root of a git work tree the tracked ones and
# the new ones git does not ignore, else every one but those of .git and the
# build folders.
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
  mapfile -t todas < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | sort -u)
else
  mapfile -t todas < <(find . \( -name .git -o -name 'build*' \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) \
    -print | sed 's|^\./||' | sort)
fi
fuentes=()
for f in "${todas[@]}"; do
  case "$f" in tests/* | bench/* | build*/* | "$tabla") continue ;; esac
  [ -f "$f" ] && fuentes+=("$f")
done
[ ${#fuentes[@]} -gt 0 ] || exit 0

# Only the files where an error may be made are read closely.
mapfile -t leer < <(grep -lE 'Error' -- "${fuentes[@]}" || true)
[ ${#leer[@]} -gt 0 ] || exit 0

salida=$(awk -v q="'" '
# The code of a line with its comments and literals left out; a block comment
# or a raw string that goes on to the next lines is remembered in "estado".
function codigo(linea,    r, i, n, c, d, fin) {
    r = ""; i = 1; n = length(linea)
    while (i <= n) {
        if (estado == "bloque") {
            fin = index(substr(linea, i), "*/")
            if (!fin) return r
            i += fin + 1; estado = ""; r = r " "; continue
        }
        if (estado == "crudo") {
            fin = index(substr(linea, i), cierre)
            if (!fin) return r
            i += fin + length(cierre) - 1; estado = ""; r = r "\"\""; continue
        }
        c = substr(linea, i, 1)
        if (c == "/" && substr(linea, i + 1, 1) == "/") return r
        if (c == "/" && substr(linea, i + 1, 1) == "*") { estado = "bloque"; i += 2; continue }
        if (c == "\"") {
            # R"delim( ... )delim"
            if (i > 1 && substr(linea, i - 1, 1) == "R" && match(substr(linea, i + 1), /^[^ ()\\]*\(/)) {
                cierre = ")" substr(linea, i + 1, RLENGTH - 1) "\""
                estado = "crudo"; i += 1 + RLENGTH; continue
            }
            for (i++; i <= n; i++) {
                d = substr(linea, i, 1)
                if (d == "\\") { i++; continue }
                if (d == "\"") break
            }
            r = r "\"\""; i++; continue
        }
        if (c == q) {
            # A digit separator (between two digits) stays; a character
            # literal goes.
            if (substr(linea, i - 1, 1) ~ /[0-9A-Fa-f]/ && substr(linea, i + 1, 1) ~ /[0-9A-Fa-f]/) { r = r c; i++; continue }
            for (i++; i <= n; i++) {
                d = substr(linea, i, 1)
                if (d == "\\") { i++; continue }
                if (d == q) break
            }
            r = r q q; i++; continue
        }
        r = r c; i++
    }
    return r
}
function informar(archivo, n, texto) {
    sub(/^[ \t]+/, "", texto)
    print archivo ":" n ": " texto
    hallados++
}
BEGIN {
    hecho = "(^|[^A-Za-z0-9_])(Error|LanzarError)[A-Za-z0-9_]*[ \t]*[{(]"
    # made with a number: Error...{5, Error...(5, Error...({5
    numero = "[ \t]*[{]?[ \t]*[-+]?[ \t]*[0-9]"
    # declared with a number: ErrorLibreria e{5, ErrorLibreria e = {5
    declarado = "(^|[^A-Za-z0-9_])Error[A-Za-z0-9_]*[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*(=[ \t]*)?[{(]" numero
    abierto = hecho "[ \t]*[{]?[ \t]*$"
}
FNR == 1 { estado = ""; pendiente = "" }
{
    c = codigo($0)
    gsub(/(^|[^A-Za-z0-9_])ErrorGrilla[ \t]*[{(]/, " (", c)
    if (pendiente != "" && c ~ "^" numero) informar(FILENAME, pendiente, texto_pendiente)
    pendiente = ""
    if (c ~ hecho numero || c ~ declarado) informar(FILENAME, FNR, $0)
    else if (c ~ abierto) { pendiente = FNR; texto_pendiente = $0 }
}
END { exit hallados > 0 }
' "${leer[@]}") && estado=0 || estado=$?
if [ "$estado" -ne 0 ]; then
  printf '%s\n' "$salida"
  echo "errores.sh: error numbers written by hand; give each a name (and its words) in $tabla and raise it by that name"
  exit 1
fi
