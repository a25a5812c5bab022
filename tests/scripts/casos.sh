# What the tests of the check scripts share, sourced by each: a case builds a
# small tree with the test's own `arbol DIR`, changes it, runs the check
# ($comprobacion ROOT) on it and compares the outcome with what it expects.
#
#   caso NAME CHANGE EXPECTED    CHANGE: a command run in the tree; EXPECTED:
#                                "" when the check passes, else a text its
#                                failure must name
#   terminar                     the summary, and the test's exit status
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
fallas=0

caso() {
  local nombre=$1 cambio=$2 esperado=$3 d salida estado
  d=$(mktemp -d "$base/XXXX")
  arbol "$d"
  (cd "$d" && eval "$cambio")
  salida=$(bash "$comprobacion" "$d" 2>&1)
  estado=$?
  if [ -z "$esperado" ]; then
    if [ $estado -ne 0 ]; then
      echo "FAIL $nombre: expected to pass, got:"
      echo "$salida"
      fallas=$((fallas + 1))
    fi
  elif [ $estado -eq 0 ] || ! grep -qF -- "$esperado" <<<"$salida"; then
    echo "FAIL $nombre: expected a failure naming: $esperado; got (status $estado):"
    echo "$salida"
    fallas=$((fallas + 1))
  fi
}

terminar() {
  if [ $fallas -gt 0 ]; then
    echo "$fallas case(s) failed"
    exit 1
  fi
  echo "every case passed"
}
