// Chart-of-accounts levels and the accounts reserved to user groups.
#pragma once

#include <QString>
#include <QtGlobal>

namespace lumbra {

// Seven 16-bit values of the six chart levels, from the widest to the
// narrowest, and a seventh for the whole code.
struct TipoNivelesPlan {
    qint16 Capitulo = 0;
    qint16 SubCapitulo = 0;
    qint16 Rubro = 0;
    qint16 SubRubro = 0;
    qint16 Cuenta = 0;
    qint16 SubCuenta = 0;
    qint16 Total = 0;
    // Position 1 to 7 (1 = Capitulo, 7 = Total).
    qint16& operator[](int posicion);
    qint16 operator[](int posicion) const;
};

// Digits of each level and their sum (CargaDigitosPlan).
extern TipoNivelesPlan DigitosNivel;
// Position of the last digit of each level and the total length
// (CargaNivelesPlan).
extern TipoNivelesPlan FinNivel;

// Loads DigitosNivel from the keys "Digitos_Capitulo" to "Digitos_SubCuenta".
// A value or sum outside the 16-bit range raises ErrorLibreria 6 (overflow);
// the positions already loaded keep their new values.
void CargaDigitosPlan();
// Loads FinNivel from the keys "DIGITOS_CAPITULO" to "DIGITOS_SUBCUENTA" as
// running end positions; the same overflow rule.
void CargaNivelesPlan();

// Whether the user may use the account: always while account blocking is off;
// else when the user has no group, the account is reserved to no group, or
// it is reserved to the user's group. Database errors reach the caller.
bool CuentaHabilitadaUsuario(const QString& Usuario, const QString& Cuenta);

}  // namespace lumbra
