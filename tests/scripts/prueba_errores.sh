#!/usr/bin/env bash
# scripts/errores.sh on a small tree: raises by name, numbers in comments and
# texts, the table itself, the tests and the grid's own errors pass; each
# number planted where an error is made fails, named by file and line.
#
#   prueba_errores.sh ERRORES_SH
set -uo pipefail
comprobacion=$1
source "$(dirname "$0")/casos.sh"

arbol() {
  local d=$1
  mkdir -p "$d/app" "$d/library/base" "$d/library/grilla" "$d/tests" "$d/bench" "$d/build/x"
  cat >"$d/library/base/ErroresRuntime.h" <<'FIN'
inline constexpr long ErrConexionCerrada = 3704;
inline ErrorLibreria Cerrada() { return ErrorLibreria{3704, QStringLiteral("cerrada")}; }
FIN
  cat >"$d/app/Uno.cpp" <<'FIN'
// Raises ErrorLibreria (13 type mismatch); Error(5, ...) is what the caller sees.
void Uno(clsDatos& d, int n) {
    if (n == 1) LanzarErrorRuntime(ErrConexionCerrada, QString(), QStringLiteral("Uno"));
    if (n == 2) throw ErrorLibreria{ErrPropio, QStringLiteral("Error(5) en http://x"), QString()};
    if (n == 3) d.Error(ErrorRuntime(ErrConexionCerrada));
    /* ErrorLibreria{3704, "cerrada"}
       LanzarErrorRuntime(6) */
    const QString texto = R"X(
        throw ErrorLibreria{3704, "cerrada"};
    )X";
    const QChar c = n > 1'000 ? QLatin1Char('(') : QLatin1Char('{');
    throw ErrorLibreria{
        ErrConexionCerrada, texto + c, QString()};
}
FIN
  printf 'void Fila(int f) { if (f < 0) throw ErrorGrilla{30009, QStringLiteral("Invalid Row value")}; }\n' \
    >"$d/library/grilla/Grilla.cpp"
  # Tests, benchmarks and build folders may raise any number.
  printf 'void T() { throw ErrorLibreria{3704, QString()}; }\n' >"$d/tests/t.cpp"
  printf 'void B() { throw ErrorLibreria{3704, QString()}; }\n' >"$d/bench/b.cpp"
  printf 'void G() { throw ErrorLibreria{3704, QString()}; }\n' >"$d/build/x/g.cpp"
}

# A case whose change is TEXT planted at lines 2 and after of a file of its
# own, app/Plantado.cpp unless FILE is given.
#   plantado NAME TEXT EXPECTED [FILE]
plantado() {
  texto=$2 archivo=${4:-app/Plantado.cpp}
  caso "$1" 'mkdir -p "$(dirname "$archivo")" && printf "// planted\n%s\n" "$texto" >"$archivo"' "$3"
}

caso "as written" ':' ''
plantado "other calls with numbers" 'LanzarPrograma(1, ruta); MostrarError(5);' ''
plantado "a raise with braces" 'throw ErrorLibreria{3704, QStringLiteral("cerrada"), QString()};' 'app/Plantado.cpp:2:'
plantado "a raise with parentheses" '    throw ErrorLibreria(20520, archivo);' 'app/Plantado.cpp:2: throw ErrorLibreria(20520'
plantado "a negative number" 'throw ErrorLibreria{-2147220973, QString()};' 'app/Plantado.cpp:2:'
plantado "an error recorded by number" 'd->Error(2812, QStringLiteral("x"));' 'app/Plantado.cpp:2: d->Error(2812'
plantado "a number handed to the table" 'LanzarErrorRuntime(13);' 'app/Plantado.cpp:2:'
plantado "another error type" 'throw ErrorDeCorreo({53, QStringLiteral("x")});' 'app/Plantado.cpp:2:'
plantado "a declared error" 'ErrorLibreria e{3704, QString()};' 'app/Plantado.cpp:2:'
plantado "the number on the next line" "$(printf 'void f() {\n    throw ErrorLibreria{\n        3704, QString()};\n}')" \
  'app/Plantado.cpp:3:'
plantado "after a text and a closed comment" \
  'const QString s = QStringLiteral("//"); /* x */ throw ErrorLibreria{5, s};' 'app/Plantado.cpp:2:'
plantado "after a raw text that ends" "$(printf 'const char* s = R"(a\nb)"; d.Error(3704, s);')" 'app/Plantado.cpp:3:'
plantado "in a header" 'inline void f() { throw ErrorLibreria{9, QString()}; }' 'app/Plantado.h:2:' app/Plantado.h
plantado "in the table's folder" 'throw ErrorLibreria{9, QString()};' 'library/base/Otro.cpp:2:' library/base/Otro.cpp

terminar
