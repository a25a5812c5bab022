#!/usr/bin/env bash
# mapa.sh: checks the map in README.md against the tree.
#  - "## Layout" names every folder of the tree: each top-level folder as
#    "folder/" and each folder of library/ as "library/folder/".
#  - "## How the program is wired" names only what exists: every `Name` in
#    backquotes is a word of a .h or .cpp file of the program (tests/ and the
#    build folders left out); `A::B` is found as written, or A and B as words
#    of one file. Every path (a word with "/" that ends in "/" or in a file
#    extension; "*" matches as in the shell) is a file or folder of the tree.
# Prints each thing missing and fails when there is one. It starts few
# processes: on a loaded machine each one costs a tenth of a second.
#
#   scripts/mapa.sh [ROOT]     ROOT: the tree to check (default: this one)
set -euo pipefail
raiz=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$raiz"
readme=README.md
disposicion="## Layout"
cableado="## How the program is wired"

if [ ! -f "$readme" ]; then
  echo "mapa.sh: no $readme in $raiz"
  exit 1
fi

trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT

fallas=0
falla() {
  echo "$readme: $*"
  fallas=$((fallas + 1))
}

# The lines under each heading, up to the next "## " heading.
awk -v d="$disposicion" -v c="$cableado" -v dir="$trabajo" '
  /^## / { salida = ""; if ($0 == d) salida = dir "/disposicion"; else if ($0 == c) salida = dir "/cableado"
           if (salida != "") { print "" > salida; hay[$0] = 1 }; next }
  salida != "" { print > salida }
  END { if (!(d in hay)) print d; if (!(c in hay)) print c }' "$readme" >"$trabajo/faltan"
while IFS= read -r s; do falla "no section \"$s\""; done <"$trabajo/faltan"
touch "$trabajo/disposicion" "$trabajo/cableado"

# The folders: the tracked ones when this is the root of a git work tree (a
# build or an editor's folder is not part of the tree), else every folder but
# .git and the build folders.
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
  git ls-files | awk -F/ 'NF > 1 { print $1 "/" } NF > 2 && $1 == "library" { print "library/" $2 "/" }' |
    sort -u >"$trabajo/carpetas"
else
  find . library -mindepth 1 -maxdepth 1 -type d ! -name .git ! -name 'build*' 2>/dev/null |
    sed 's|^\./||; s|$|/|' | sort -u >"$trabajo/carpetas"
fi
# Each folder named as a word of its own: "db/" is not found in "library/db/".
while IFS= read -r c; do
  falla "$disposicion: the folder $c is not named"
done < <(awk '
  function nombrada(c,    resto, i, antes) {
    resto = texto
    while ((i = index(resto, c)) > 0) {
      antes = i > 1 ? substr(resto, i - 1, 1) : " "
      if (antes !~ /[A-Za-z0-9_.\/-]/) return 1
      resto = substr(resto, i + 1)
    }
    return 0
  }
  NR == FNR { texto = texto " " $0; next }
  !nombrada($0) { print }' "$trabajo/disposicion" "$trabajo/carpetas")

# What stands between backquotes (a span does not cross a line): paths are
# checked here, names below.
: >"$trabajo/nombres"
declare -A citada=()
existe_ruta() {
  local r=$1
  if [[ $r == *"*"* ]]; then
    compgen -G "$r" >/dev/null
  elif [[ $r == */ ]]; then
    [ -d "$r" ]
  else
    [ -e "$r" ]
  fi
}
while IFS= read -r n; do
  n=${n%"()"}
  if [[ $n == */* ]]; then
    existe_ruta "$n" || falla "$cableado: the path $n does not exist"
    citada[$n]=1
  elif [[ $n =~ ^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*$ ]]; then
    echo "$n" >>"$trabajo/nombres"
  else
    falla "$cableado: \`$n\` is neither a name nor a path"
  fi
done < <(grep -oE '`[^`]*`' "$trabajo/cableado" | sed 's/^`//; s/`$//' | sort -u)

# The names, in one pass over the program's sources: a plain name is a word
# of some file; a qualified one stands as written, or its parts are words of
# one file.
mapfile -t fuentes < <(find . \( -name .git -o -name 'build*' -o -path ./tests \) -prune -o -type f \
  \( -name '*.h' -o -name '*.cpp' \) -print)
while IFS= read -r n; do
  falla "$cableado: \`$n\` is in no .h or .cpp file of the program"
done < <(awk '
  function palabra(ch) { return ch ~ /[A-Za-z0-9_]/ }
  # q stands in the line as a whole name ("a::q" counts, "qx" does not).
  function escrito(linea, q,    i, antes, despues) {
    while ((i = index(linea, q)) > 0) {
      antes = i > 1 ? substr(linea, i - 1, 1) : " "
      despues = substr(linea, i + length(q), 1)
      if (!palabra(antes) && !palabra(despues)) return 1
      linea = substr(linea, i + 1)
    }
    return 0
  }
  function fin_de_archivo(    q, k, p, j, todas) {
    for (q in calificado) {
      if (q in hallado) continue
      k = split(q, p, "::")
      todas = 1
      for (j = 1; j <= k; j++) if (!(p[j] in en_archivo)) todas = 0
      if (todas) hallado[q] = 1
    }
    split("", en_archivo)
  }
  FILENAME == lista { nombres[$0] = 1
                      if (index($0, "::")) { calificado[$0] = 1; k = split($0, p, "::"); for (j = 1; j <= k; j++) buscada[p[j]] = 1 }
                      else buscada[$0] = 1
                      next }
  FNR == 1 { fin_de_archivo() }
  {
    for (q in calificado) if (!(q in hallado) && escrito($0, q)) hallado[q] = 1
    linea = $0
    gsub(/[^A-Za-z0-9_]+/, " ", linea)
    k = split(linea, t, " ")
    for (j = 1; j <= k; j++) if (t[j] in buscada) { visto[t[j]] = 1; en_archivo[t[j]] = 1 }
  }
  END {
    fin_de_archivo()
    for (n in nombres) if (n in calificado ? !(n in hallado) : !(n in visto)) print n
  }' lista="$trabajo/nombres" "$trabajo/nombres" "${fuentes[@]}" | sort)

# Paths in the running text: words with "/" ending in "/" or an extension,
# stripped of the punctuation around them and of a ":line" after them.
while IFS= read -r r; do
  [ -n "${citada[$r]:-}" ] && continue
  existe_ruta "$r" || falla "$cableado: the path $r does not exist"
done < <(tr -s ' \t`' '\n\n\n' <"$trabajo/cableado" |
  sed -E 's/^[("'\''[]+//; s/[]),;:."'\'']+$//; s/:[0-9]+(-[0-9]+)?$//' |
  grep -E '^[A-Za-z0-9_.*+-]+(/[A-Za-z0-9_.*+-]+)*/?$' | grep / | grep -E '(/|\.[A-Za-z0-9]+)$' | sort -u)

if [ "$fallas" -gt 0 ]; then
  echo "mapa.sh: $fallas difference(s) between the map in $readme and the tree"
  exit 1
fi
