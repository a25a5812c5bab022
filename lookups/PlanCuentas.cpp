/*
 * Loads the two process-wide chart-level tables from configuration and decides whether a user's
 * group may use an account. Both tables are registered as process state when the program starts.
 * operator[] maps positions 1 to 7 onto the named fields, which is how the loaders fill them in
 * order. CargaDigitosPlan stores the digits per level and their total, while CargaNivelesPlan
 * stores running end positions from its own keys.
 */
#include "lookups/PlanCuentas.h"

#include "frame/Configuracion.h"
#include "library/base/ConversionVB.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/EstadoProceso.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"

namespace lumbra {

TipoNivelesPlan DigitosNivel;
TipoNivelesPlan FinNivel;

namespace {
// Runs during static initialization. Because of the &&, FinNivel is registered only when the first
// registration returns true.
[[maybe_unused]] const bool kEstadoPlan = RegistrarEstado(QStringLiteral("DigitosNivel"), DigitosNivel) &&
                                          RegistrarEstado(QStringLiteral("FinNivel"), FinNivel);
}  // namespace

qint16& TipoNivelesPlan::operator[](int posicion) {
    switch (posicion) {
        case 1: return Capitulo;
        case 2: return SubCapitulo;
        case 3: return Rubro;
        case 4: return SubRubro;
        case 5: return Cuenta;
        case 6: return SubCuenta;
        case 7: return Total;
        default: LanzarErrorRuntime(ErrSubindice, QString(), QStringLiteral("TipoNivelesPlan"));
    }
}

// Only reads through the non-const version, so the same 1 to 7 rule holds.
qint16 TipoNivelesPlan::operator[](int posicion) const { return const_cast<TipoNivelesPlan&>(*this)[posicion]; }

namespace {

// A number as a 16-bit Integer: rounded half to even, overflow beyond the range.
qint16 Entero16(double valor) { return CInt(valor, QStringLiteral("CargaDigitosPlan")); }

// The leading number of a configured value (one blank for a missing key: 0).
double ValorClave(const char* clave) { return Val(Cfg(QString::fromLatin1(clave))); }

}  // namespace

void CargaDigitosPlan() {
    static const char* const claves[6] = {"Digitos_Capitulo", "Digitos_SubCapitulo", "Digitos_Rubro",
                                          "Digitos_SubRubro", "Digitos_Cuenta",      "Digitos_SubCuenta"};
    // The keys are spelled in mixed case here and in upper case in CargaNivelesPlan, exactly as
    // written.
    for (int nivel = 1; nivel <= 6; ++nivel) DigitosNivel[nivel] = Entero16(ValorClave(claves[nivel - 1]));
    int suma = 0;
    // Every partial sum goes through Entero16, so a running total past 32767 raises at that step
    // (for example 20000 + 20000).
    for (int nivel = 1; nivel <= 6; ++nivel) suma = Entero16(double(suma) + DigitosNivel[nivel]);
    // Example: digits 1,1,2,2,3,3 give a Total of 12.
    DigitosNivel[7] = qint16(suma);
}

void CargaNivelesPlan() {
    static const char* const claves[6] = {"DIGITOS_CAPITULO", "DIGITOS_SUBCAPITULO", "DIGITOS_RUBRO",
                                          "DIGITOS_SUBRUBRO", "DIGITOS_CUENTA",      "DIGITOS_SUBCUENTA"};
    FinNivel[1] = Entero16(ValorClave(claves[0]));
    for (int nivel = 2; nivel <= 6; ++nivel)
        FinNivel[nivel] = Entero16(ValorClave(claves[nivel - 1]) + FinNivel[nivel - 1]);
    // The total length is the end of the last level, 12 in the example above.
    FinNivel[7] = FinNivel[6];
}

bool CuentaHabilitadaUsuario(const QString& Usuario, const QString& Cuenta) {
    if (!ConfiguracionGlobal.SS_BloqueoActivo) return true;
    clsDatos& datos = Datos();
    // The user's group is read from TA_USUARIOS by NOMBRE.
    const QString grupo = datos.BuscarValor(QStringLiteral("TA_USUARIOS"), Usuario, QStringLiteral("GRUPO"),
                                            QStringLiteral("NOMBRE"), 8, QString(), true, false);
    if (grupo.trimmed().isEmpty()) return true;
    // The account is reserved to this user's group.
    if (datos.LocalizarRegistro(QStringLiteral("MA_CUENTAS_USUARIOS"), Cuenta, QStringLiteral("CUENTA"), 8,
                                QStringLiteral(" CUENTA = '") + Apostrofes(Cuenta) +
                                    QStringLiteral("' AND GRUPOUSER = '") + Apostrofes(grupo) + QStringLiteral("'")))
        return true;
    // An account no group holds is free.
    if (!datos.LocalizarRegistro(QStringLiteral("MA_CUENTAS_USUARIOS"), Cuenta, QStringLiteral("CUENTA"), 8, QString()))
        return true;
    // The account is reserved only to other groups.
    return false;
}

}  // namespace lumbra
