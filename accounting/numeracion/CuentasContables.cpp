/*
 * Works out the ledger accounts that purchases, retentions and payment means use, reading them
 * from the database through one ControlErrores per routine, with each step run through h.
 * CuentaIVACF fills the purchase tax, perception, internal tax and discount accounts from three
 * sources in order: the purchase reason row, the company row of TA_CUENTASIVA, and the
 * configuration. A later source only fills accounts that are still empty. ObtieneCuentasRetencion
 * reads the retention and discount accounts from the receipt or payment columns of that same
 * table. The payment-means tests find an ma_cuentas row by code or optional code and compare its
 * MedioDePago.
 */
#include "accounting/numeracion/CuentasContables.h"

#include "accounting/numeracion/Apoyo.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"
#include "lookups/BuscarRegistro.h"

namespace lumbra {

using numeracion::Abrir;
using numeracion::Cerrar;
using numeracion::ReportadorLibreria;
using numeracion::TextoRecortado;

namespace {
const QString kTablaCuentasIva = QStringLiteral("SELECT * FROM TA_CUENTASIVA with(nolock)  ");
}

void CuentaIVACF(qint16 CondicionIVA, QString& CuentaIVA, QString& CuentaIVA2, QString& CuentaImpInterno,
                 QString& CuentaDescuento, QString& CuentaPercIVA, QString& CuentaPercIB, QString& CuentaPercGan,
                 const QString& MotivoCompra, QString& CuentaImpITC) {
    ControlErrores h(QStringLiteral("CuentaIVACF"), ReportadorLibreria());
    const clsUtilidades& u = Utilidades();
    // Every output starts empty, because each later source only fills accounts that are still
    // empty.
    CuentaIVA.clear();
    CuentaIVA2.clear();
    CuentaImpInterno.clear();
    CuentaDescuento.clear();
    CuentaPercIVA.clear();
    CuentaPercIB.clear();
    CuentaPercGan.clear();
    CuentaImpITC.clear();

    RecordsetPtr rs;
    // The accounts of the purchase reason win.
    if (!MotivoCompra.isEmpty()) {
        bool hay = false;
        h([&] {
            Cerrar(rs);
            // The reason and the VAT condition both pass through FormatoCodigo with width 4. Only
            // the caller's reason text is escaped with Apostrofes.
            rs = Abrir(QStringLiteral("SELECT * FROM V_TA_INPUT_COMPRAS  with(nolock)  WHERE IDMOTIVOCPRA = '") +
                       Apostrofes(u.FormatoCodigo(MotivoCompra.trimmed(), 4)) + QStringLiteral("' AND CONDIVA = '") +
                       u.FormatoCodigo(QString::number(CondicionIVA), 4) + QStringLiteral("'"));
            hay = !rs->Eof();
        });
        if (hay) {
            h([&] { CuentaIVA = TextoRecortado(*rs, QStringLiteral("CFI_IVARI")); });
            // Only condition 2 takes a second VAT account from the reason. For every other
            // condition it stays empty.
            h([&] { CuentaIVA2 = CondicionIVA == 2 ? TextoRecortado(*rs, QStringLiteral("CFI_IVARNI")) : QString(); });
            h([&] { CuentaPercIVA = TextoRecortado(*rs, QStringLiteral("C_CFI_PERCIVA")); });
            h([&] { CuentaPercIB = TextoRecortado(*rs, QStringLiteral("C_CFI_PERCIB")); });
            h([&] { CuentaPercGan = TextoRecortado(*rs, QStringLiteral("C_CFI_PERCGAN")); });
            h([&] { CuentaImpInterno = TextoRecortado(*rs, QStringLiteral("C_CFI_IMPINT")); });
            h([&] { CuentaImpITC = TextoRecortado(*rs, QStringLiteral("C_CFI_IMPITC")); });
            h([&] { CuentaDescuento = TextoRecortado(*rs, QStringLiteral("C_CFI_DESCUENTO")); });
        }
    }
    // When a reason step was abandoned, the defaults are not looked up.
    if (h.Abandonado()) return;

    // Then the company's default accounts.
    bool hayDefecto = false;
    h([&] {
        Cerrar(rs);
        rs = Abrir(kTablaCuentasIva);
        hayDefecto = !rs->Eof();
    });
    // With no company row, the outputs keep whatever the reason row gave, and the configuration
    // fallbacks below are not reached.
    if (!hayDefecto) return;

    // Fills an account from a default column only when it is still empty, so reason values are
    // kept.
    auto siVacia = [&](QString& cuenta, const char* columna) {
        h([&] {
            if (cuenta.isEmpty()) cuenta = TextoRecortado(*rs, QString::fromLatin1(columna));
        });
    };
    // The condition picks the default VAT column: 1, 4 and 7 use CFI_IVARI; 2 uses CFI_IVARI plus
    // CFI_IVARI1 for the second account; 3 and 6 use CFI_IVARI2; 5 uses CFI_IVARI3. Any other
    // condition leaves both accounts unchanged here.
    switch (CondicionIVA) {
        case 1:
        case 4:
        case 7:
            siVacia(CuentaIVA, "CFI_IVARI");
            CuentaIVA2.clear();
            break;
        case 2:
            siVacia(CuentaIVA, "CFI_IVARI");
            siVacia(CuentaIVA2, "CFI_IVARI1");
            break;
        case 3:
        case 6:
            siVacia(CuentaIVA, "CFI_IVARI2");
            CuentaIVA2.clear();
            break;
        case 5:
            siVacia(CuentaIVA, "CFI_IVARI3");
            CuentaIVA2.clear();
            break;
        default: break;
    }
    // Last default for any condition, including those outside the switch. For example, condition 8
    // with no reason account ends with CFI_IVARI.
    h([&] {
        if (CuentaIVA.trimmed().isEmpty()) CuentaIVA = TextoRecortado(*rs, QStringLiteral("CFI_IVARI"));
    });
    siVacia(CuentaPercIVA, "C_CFI_PERCIVA");
    siVacia(CuentaPercIB, "C_CFI_PERCIB");
    siVacia(CuentaPercGan, "C_CFI_PERCGAN");
    siVacia(CuentaImpInterno, "C_CFI_IMPINT");
    // The ITC account copies the internal tax account, and does so before the configuration can
    // set it. The copy is repeated after the configuration step so ITC follows that value too.
    h([&] {
        if (CuentaImpITC.isEmpty()) CuentaImpITC = CuentaImpInterno;
    });
    siVacia(CuentaDescuento, "C_CFI_DESCUENTO");
    // Last, the configuration.
    h([&] {
        if (CuentaImpInterno.trimmed().isEmpty()) CuentaImpInterno = Cfg(QStringLiteral("CuentaImpuestoInterno"));
    });
    h([&] {
        if (CuentaImpITC.trimmed().isEmpty()) CuentaImpITC = CuentaImpInterno;
    });
    h([&] {
        if (CuentaDescuento.trimmed().isEmpty()) CuentaDescuento = Cfg(QStringLiteral("CuentaDesCuentosRecibidos"));
    });
    Cerrar(rs);
}

void ObtieneCuentasRetencion(QString& CuentaRetIVA, QString& CuentaRetIB, QString& CuentaRetGan,
                             QString& CuentaDescuento, bool EsRecibo) {
    // The routine reports under the name its callers have always seen.
    ControlErrores h(QStringLiteral("CuentaIVADF"), ReportadorLibreria());
    RecordsetPtr rs;
    bool hay = false;
    // If the table cannot be opened, the outputs are returned unchanged.
    if (!h([&] {
            rs = Abrir(kTablaCuentasIva);
            hay = !rs->Eof();
        }))
        return;
    // With no company row, the retention accounts are cleared and only the discount comes from the
    // configuration key CuentaDesCuentosObtenidos.
    if (!hay) {
        CuentaRetIVA.clear();
        CuentaRetGan.clear();
        CuentaRetIB.clear();
        h([&] { CuentaDescuento = Cfg(QStringLiteral("CuentaDesCuentosObtenidos")); });
        Cerrar(rs);
        return;
    }
    // Receipts read the CB_ columns and payments the PG_ columns. For example, EsRecibo true reads
    // CB_RETIVA and, when it is empty, falls back to CFI_RETPERC.
    const QString prefijo = EsRecibo ? QStringLiteral("CB_") : QStringLiteral("PG_");
    auto cuenta = [&](QString& destino, const QString& columna, const QString& alternativa) {
        h([&] {
            destino = TextoRecortado(*rs, prefijo + columna);
            if (destino.isEmpty()) destino = TextoRecortado(*rs, alternativa);
        });
    };
    cuenta(CuentaRetIVA, QStringLiteral("RETIVA"), QStringLiteral("CFI_RETPERC"));
    cuenta(CuentaRetGan, QStringLiteral("RETGAN"), QStringLiteral("CFI_RETIGAN"));
    cuenta(CuentaRetIB, QStringLiteral("RETIB"), QStringLiteral("CFI_RETIBTOS"));
    h([&] {
        CuentaDescuento = TextoRecortado(*rs, prefijo + QStringLiteral("DESCUENTO"));
        if (CuentaDescuento.trimmed().isEmpty()) CuentaDescuento = Cfg(QStringLiteral("CuentaDesCuentosObtenidos"));
    });
    Cerrar(rs);
}

// ---------------------------------------------------------------------------
// Payment means

namespace {

// Which code a lookup tries first when both are given.
enum class Orden { CodigoPrimero, OpcionalPrimero };

// The account's row by one column (the library's LocalizarRegistro, which
// binds the key).
RecordsetPtr PorColumna(const QString& columna, const QString& valor) {
    // The value is bound as a parameter. A row that is not found closes the recordset and returns
    // it empty, so callers test for null.
    RecordsetPtr rs = Datos().AbrirRecordsetParametros(
        QStringLiteral("SELECT * FROM ma_cuentas WHERE ") + columna + QStringLiteral(" = ?"), {valor});
    if (rs->Eof()) Cerrar(rs);
    return rs;
}

// The account row named by the codes, or none.
RecordsetPtr BuscarPorCodigos(const QString& CodigoOpcional, const QString& Codigo, Orden orden,
                              bool opcionalPorBuscarCuenta) {
    // With code first, a non-empty Codigo decides the search even when an optional code is also
    // given.
    if (orden == Orden::CodigoPrimero) {
        if (!Codigo.isEmpty()) return PorColumna(QStringLiteral("Codigo"), Codigo.trimmed());
        const QString opcional = CodigoOpcional.trimmed();
        if (opcional.isEmpty()) return {};
        // Only EsCuentaEfectivo asks for BuscarCuenta. When that search fails, its recordset is
        // closed and no row is returned.
        if (opcionalPorBuscarCuenta) {
            // Optional code first, then the code itself.
            QString texto = opcional;
            bool porOpcional = true;
            RecordsetPtr rs;
            if (!BuscarCuenta(texto, rs, true, porOpcional)) {
                Cerrar(rs);
                return {};
            }
            return rs;
        }
        return PorColumna(QStringLiteral("CodigoOpcional"), opcional);
    }
    // With the optional code first, a non-empty optional code wins, and Codigo is only used when
    // it is not blank after trimming.
    if (!CodigoOpcional.isEmpty()) return PorColumna(QStringLiteral("CodigoOpcional"), CodigoOpcional.trimmed());
    if (!Codigo.trimmed().isEmpty()) return PorColumna(QStringLiteral("Codigo"), Codigo.trimmed());
    return {};
}

// The account's payment medium is trimmed and checked against the list with EnLista.
bool MedioEs(Recordset& rs, std::initializer_list<QString> medios) {
    return Utilidades().EnLista(TextoRecortado(rs, QStringLiteral("MedioDePago")), medios);
}

// Whether the account found by the codes (searched in `orden`) is of the
// payment medium `medio`; its description goes to Descripcion and, when
// asked, its code to *codigoHallado.
bool EsCuentaDeMedio(const QString& CodigoOpcional, const QString& Codigo, Orden orden, const QString& medio,
                     QString& Descripcion, QString* codigoHallado = nullptr) {
    // When no row is found, the function returns false and leaves Descripcion and the found code
    // as the caller passed them.
    RecordsetPtr rs = BuscarPorCodigos(CodigoOpcional, Codigo, orden, false);
    if (!rs) return false;
    const bool r = MedioEs(*rs, {medio});
    Descripcion = TextoRecortado(*rs, QStringLiteral("Descripcion"));
    if (codigoHallado) *codigoHallado = TextoRecortado(*rs, QStringLiteral("Codigo"));
    Cerrar(rs);
    return r;
}

}  // namespace

// Cash means any of the five mediums EF, RI, RG, RB or RO. Descripcion is cleared first, so a miss
// leaves it empty.
bool EsCuentaEfectivo(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo) {
    Descripcion.clear();
    RecordsetPtr rs = BuscarPorCodigos(CodigoOpcional, Codigo, Orden::CodigoPrimero, true);
    if (!rs) return false;
    const bool r = MedioEs(*rs, {QStringLiteral("EF"), QStringLiteral("RI"), QStringLiteral("RG"), QStringLiteral("RB"),
                                 QStringLiteral("RO")});
    Descripcion = TextoRecortado(*rs, QStringLiteral("Descripcion"));
    Cerrar(rs);
    return r;
}

// The account must be of view type BC and of medium CH. The found code is written back into
// Codigo. On a miss, Codigo and Descripcion keep their values.
bool EsCuentaBancoCheque(const QString& CodigoOpcional, QString& Codigo, const QString& /*Reservado*/,
                         QString& Descripcion) {
    RecordsetPtr rs = BuscarPorCodigos(CodigoOpcional, Codigo, Orden::OpcionalPrimero, false);
    if (!rs) return false;
    const bool r = Utilidades().EnLista(TextoRecortado(*rs, QStringLiteral("TipoVista")), {QStringLiteral("BC")}) &&
                   MedioEs(*rs, {QStringLiteral("CH")});
    Descripcion = TextoRecortado(*rs, QStringLiteral("Descripcion"));
    Codigo = TextoRecortado(*rs, QStringLiteral("Codigo"));
    Cerrar(rs);
    return r;
}

// Codigo is both the code searched and the place where the found code is written. The write
// happens after the search, so the input is read first.
bool EsCuentaDebito(const QString& CodigoOpcional, QString& Codigo, const QString& /*Reservado*/,
                    QString& Descripcion) {
    return EsCuentaDeMedio(CodigoOpcional, Codigo, Orden::OpcionalPrimero, QStringLiteral("DB"), Descripcion, &Codigo);
}

// Cheque accounts are medium CH, searched by code first, and only Descripcion is written.
bool EsCuentaCheque(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo) {
    return EsCuentaDeMedio(CodigoOpcional, Codigo, Orden::CodigoPrimero, QStringLiteral("CH"), Descripcion);
}

// Card accounts are medium TJ, searched the same way as cheque accounts.
bool EsCuentaTarjeta(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo) {
    return EsCuentaDeMedio(CodigoOpcional, Codigo, Orden::CodigoPrimero, QStringLiteral("TJ"), Descripcion);
}

}  // namespace lumbra
