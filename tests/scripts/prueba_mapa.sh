#!/usr/bin/env bash
# scripts/mapa.sh on a small tree: the map as written passes; each wrong
# thing planted in it (a name, a qualified name whose parts live apart, a
# path, a folder left out, a section missing) fails and is named.
#
#   prueba_mapa.sh MAPA_SH
set -uo pipefail
comprobacion=$1
source "$(dirname "$0")/casos.sh"

arbol() {
  local d=$1
  mkdir -p "$d/app/ui" "$d/library/base" "$d/library/datos" "$d/tests" "$d/build/x"
  printf 'namespace n {\nvoid Uno();\n}\n' >"$d/app/Uno.h"
  printf '#include "app/Uno.h"\nvoid n::Uno() {}\nstruct Caja { void Abrir(); };\n' >"$d/app/Uno.cpp"
  printf 'void Cerrar();\n' >"$d/library/base/Base.h"
  printf 'int Guardar();\n' >"$d/library/datos/Datos.h"
  # Names only the tests or a build folder hold are not the program's.
  printf 'void SoloPrueba();\n' >"$d/tests/t.cpp"
  printf 'void SoloCompilado();\n' >"$d/build/x/g.cpp"
  cat >"$d/README.md" <<'FIN'
# Tree

## Layout

| folder | what |
|---|---|
| app/ | the program, windows in `ui/` |
| library/base/ | base |
| library/datos/ | data |
| tests/ | tests |

## How the program is wired

1. app/Uno.cpp: `n::Uno` opens a `Caja` (`Caja::Abrir`), then `Cerrar()` (library/base/Base.h,
   library/datos/*.h, app/ui/).
2. Nothing else (see app/Uno.h:2).

## After

`NadaDeEsto` and missing/path.cpp are outside the wiring section.
FIN
}

caso "as written" ':' ''
caso "a name that is nowhere" 'sed -i "s/\`Caja\`/\`Cajon\`/" README.md' '`Cajon` is in no .h or .cpp file'
caso "a name only the tests hold" 'sed -i "s/\`Caja\`/\`SoloPrueba\`/" README.md' '`SoloPrueba` is in no .h or .cpp file'
caso "a name only a build folder holds" 'sed -i "s/\`Caja\`/\`SoloCompilado\`/" README.md' '`SoloCompilado` is in no'
caso "a qualified name whose parts live in two files" 'sed -i "s/\`Caja::Abrir\`/\`Caja::Cerrar\`/" README.md' \
  '`Caja::Cerrar` is in no .h or .cpp file'
caso "a member renamed" 'sed -i "s/Abrir/Abre/" app/Uno.cpp' '`Caja::Abrir` is in no .h or .cpp file'
caso "a path in the text" 'sed -i "s|library/base/Base.h|library/base/Bases.h|" README.md' \
  'the path library/base/Bases.h does not exist'
caso "a pattern that matches nothing" 'sed -i "s|library/datos/\*.h|library/datos/*.cpp|" README.md' \
  'the path library/datos/*.cpp does not exist'
caso "a folder path" 'rmdir app/ui' 'the path app/ui/ does not exist'
caso "a path in backquotes" 'sed -i "s/\`Caja\`/\`app\/Caja.h\`/" README.md' 'the path app/Caja.h does not exist'
caso "backquotes around something else" 'sed -i "s/\`Caja\`/\`Caja c\`/" README.md' '`Caja c` is neither a name nor a path'
caso "a folder left out of the layout" 'mkdir lookups' 'the folder lookups/ is not named'
caso "a folder of library/ left out" 'mkdir library/grilla' 'the folder library/grilla/ is not named'
caso "a folder named only inside another" 'mkdir db && sed -i "s|library/base/ |library/db/ |" README.md' \
  'the folder db/ is not named'
caso "a section missing" 'sed -i "s/^## How the program is wired/## Wiring/" README.md' \
  'no section "## How the program is wired"'

terminar
