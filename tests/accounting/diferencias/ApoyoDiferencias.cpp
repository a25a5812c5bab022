/*
 * Test support for the differences tests: it seeds a small ledger scenario in the database, builds
 * matching state-change and link values, and routes message and report callbacks into the
 * fixture's own lists. SetUp resets regional settings, connects to the schema given by the test
 * parameter, and sets the user, cash box and configuration globals. It then starts listening for
 * reports and only then calls Preparar. TearDown undoes the message capture and the error handler.
 * Row inserts are built as SQL text, with T and TN quoting the literals.
 */
#include "tests/accounting/diferencias/ApoyoDiferencias.h"

#include "accounting/diferencias/ControlDiferencias.h"
#include "accounting/numeracion/Numeracion.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "library/base/Regional.h"
#include "tests/fuzz/ApoyoAsiento.h"

namespace apoyo {

// The values match the seeded credit note NCPE 0001 00000010 letter X with header account 2110.
// Cpte_Origen is the invoice's branch, number and letter joined: "0002" + "00001234" + "A" gives
// "000200001234A".
lumbra::diferencias::DatosCambioEstado CambioSembrado() {
    lumbra::diferencias::DatosCambioEstado d;
    d.TC = QStringLiteral("NCPE");
    d.Suc = QStringLiteral("0001");
    d.Numero = QStringLiteral("00000010");
    d.letra = QStringLiteral("X");
    d.EstadoAnterior = QStringLiteral("0");
    d.Tc_Origen = QStringLiteral("FCC");
    d.Cpte_Origen = QStringLiteral("000200001234A");
    d.CabCuenta = QStringLiteral("2110");
    return d;
}

// Builds a modify address for the seeded note and parses it back through LeerVinculoLista, keeping
// only the Vinculo part. tipoOrigen is the one value tests can vary.
lumbra::VinculoPagina VinculoSembrado(const QString& tipoOrigen) {
    return lumbra::diferencias::LeerVinculoLista(QStringLiteral("file:///t/") +
                                                 lumbra::DireccionModificar("0", "NCPE", "0001", "00000010", "X",
                                                                            tipoOrigen, "000200001234A", "2110",
                                                                            "Acme SA"))
        .Vinculo;
}

void BaseDiferencias::SetUp() {
    lumbra::RestablecerRegional();
    ConectarConEsquema(GetParam());
    lumbra::UsuarioLogeado = QStringLiteral("ana");
    lumbra::Caja = QStringLiteral("1");
    lumbra::ConfiguracionGlobal.SS_BloqueoActivo = false;
    lumbra::ConfiguracionGlobal.CantidadDecimales = QStringLiteral("2");
    EscucharReportes(reportes_, respuestasReporte_);
    // A fatal failure while wiring report listening stops SetUp here, so Preparar never runs on a
    // half-prepared fixture.
    if (HasFatalFailure()) return;
    Preparar();
}

void BaseDiferencias::TearDown() {
    // The previous message function is restored only if CapturarMensajes replaced it.
    if (capturando_) lumbra::EstablecerFuncionMensaje(mensajeAnterior_);
    capturando_ = false;
    lumbra::clsDatos::SetManejadorError(nullptr);
}

void BaseDiferencias::CapturarMensajes() {
    auto f = [this](const QString& t, int, const QString& titulo) {
        mensajes_ << titulo + QStringLiteral("|") + t;
        return 1;
    };
    // On a repeated call the lambda is installed again, but mensajeAnterior_ keeps the function
    // saved by the first call. Without this, TearDown would restore the test's own lambda instead
    // of the original.
    if (capturando_) {
        lumbra::EstablecerFuncionMensaje(f);
        return;
    }
    mensajeAnterior_ = lumbra::EstablecerFuncionMensaje(f);
    capturando_ = true;
}

lumbra::diferencias::FormularioAsiento BaseDiferencias::FormularioSembrado(const QString& numero,
                                                                           const QString& concepto) {
    return AsientoSembrado(numero, concepto);
}

lumbra::diferencias::ServiciosAsiento BaseDiferencias::Servicios(int respuesta) {
    lumbra::diferencias::ServiciosAsiento s;
    // A fixed clock makes any timestamp the code under test writes predictable.
    s.ahora = QDateTime(QDate(2026, 3, 6), QTime(10, 30, 0));
    s.mensaje = [this](const QString& t, int, const QString& titulo) {
        mensajes_ << titulo + QStringLiteral("|") + t;
        return 1;
    };
    // Each report records the error number and text. The call returns the chosen respuesta, so the
    // test decides how the user "answers".
    s.reportar = [this, respuesta](const lumbra::ErrorLibreria& e, const QString& r) {
        reportes_.append(ReporteDif{e.Numero, r});
        return respuesta;
    };
    return s;
}

// The parameter is const, so it is copied before embedded quotes are doubled: O'Neil becomes
// 'O''Neil'.
QString BaseDiferencias::T(const QString& texto) {
    QString t = texto;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// An empty text becomes an unquoted SQL NULL rather than an empty string.
QString BaseDiferencias::TN(const QString& texto) { return texto.isEmpty() ? QStringLiteral("NULL") : T(texto); }

// The amount is written unquoted into both IMPORTE and CabImporte. estado and conciliado are
// spliced in raw, so they must already be valid SQL literals; an empty estado becomes NULL.
// MES_OPERATIVO is fixed at 3 and PERIODO at 2026, matching the seeded fiscal year.
void BaseDiferencias::InsertarAsiento(const FilaAsiento& f) {
    Ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC,SUCURSAL,NUMERO,LETRA,SECUENCIA,CUENTA,[DEBE-HABER],IMPORTE,"
                            "CabImporte,FECHA,MES_OPERATIVO,[NUMERO ASIENTO],PERIODO,Tc_Origen,Cpte_Origen,CabCuenta,"
                            "CabNombre,Estado,conciliado,NroCAI,IdMotivo) VALUES (") +
             T(f.tc) + QLatin1Char(',') + T(f.sucursal) + QLatin1Char(',') + T(f.numero) + QLatin1Char(',') +
             T(f.letra) + QLatin1Char(',') + QString::number(f.secuencia) + QLatin1Char(',') + T(f.cuenta) +
             QLatin1Char(',') + T(f.lado) + QLatin1Char(',') + f.importe + QLatin1Char(',') + f.importe +
             QLatin1Char(',') + T(f.fecha) + QStringLiteral(",3,") + QString::number(f.asiento) +
             QStringLiteral(",2026,") + T(f.tcOrigen) + QLatin1Char(',') + T(f.cpteOrigen) + QLatin1Char(',') +
             TN(f.cabCuenta) + QLatin1Char(',') + TN(f.cabNombre) + QLatin1Char(',') +
             (f.estado.isEmpty() ? QStringLiteral("NULL") : f.estado) + QLatin1Char(',') + f.conciliado +
             QLatin1Char(',') + TN(f.nroCai) + QLatin1Char(',') + TN(f.idMotivo) + QLatin1Char(')'));
}

// Writes a balanced three-line entry: the caller's supplier line, then merchandise 5110 for 100
// and VAT 1140 for 21, both on the H side. 100 + 21 equals the 121 supplier amount used by
// SembrarEscenario.
void BaseDiferencias::InsertarDiferencia(const FilaAsiento& proveedor, const QString& marcaIva) {
    InsertarAsiento(proveedor);
    FilaAsiento mercaderia = proveedor;
    mercaderia.secuencia = 2;
    mercaderia.cuenta = QStringLiteral("5110");
    mercaderia.lado = QStringLiteral("H");
    mercaderia.importe = QStringLiteral("100");
    // Only the supplier line carries the header account and name. The VAT line copies this row, so
    // it inherits the cleared header.
    mercaderia.cabCuenta.clear();
    mercaderia.cabNombre.clear();
    InsertarAsiento(mercaderia);
    FilaAsiento iva = mercaderia;
    iva.secuencia = 3;
    iva.cuenta = QStringLiteral("1140");
    iva.importe = QStringLiteral("21");
    iva.nroCai = marcaIva;
    InsertarAsiento(iva);
}

void BaseDiferencias::InsertarAplicacion(const QString& cuenta, const QString& sucursal, const QString& numero,
                                         const QString& letra) {
    // Applies the note to the invoice FCC 0002 00001234 A for 100, the merchandise amount of the
    // difference.
    Ejecutar(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA,TC,SUCURSAL,NUMERO,LETRA,TCO_ORIGEN,SUCURSAL_ORIGEN,"
                            "NUMERO_ORIGEN,LETRA_ORIGEN,IMPORTE) VALUES (") +
             T(cuenta) + QStringLiteral(",'NCPE',") + T(sucursal) + QLatin1Char(',') + T(numero) + QLatin1Char(',') +
             T(letra) + QStringLiteral(",'FCC','0002','00001234','A',100)"));
}

void BaseDiferencias::SembrarConCuentaIVA() {
    SembrarEscenario();
    // Marks 1140 as the VAT account and resets ControlTalonario to 0 after seeding.
    Ejecutar(QStringLiteral("INSERT INTO TA_CUENTASIVA (CFI_IVARI) VALUES ('1140')"));
    lumbra::ControlTalonario = 0;
}

void BaseDiferencias::ConectarOtroUsuario(lumbra::clsDatos& otra) { prueba::ConectarOtra(lumbra::Datos(), otra); }

// Padded codes such as '  CO', '   X' and ' FCC' are stored exactly as written.
void BaseDiferencias::SembrarEscenario(const QString& estado) {
    Ejecutar(QStringLiteral(
        "INSERT INTO MV_EJERCICIOS (Periodo,[FECHA DESDE],[FECHA HASTA]) VALUES (2026,'2026-01-01','2026-12-31')"));
    Ejecutar(QStringLiteral("INSERT INTO MA_PROVEEDORES (CODIGO,RAZON_SOCIAL) VALUES ('2110','Acme SA')"));
    Ejecutar(QStringLiteral("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC,Subdiario) VALUES ('NCPE','  CO')"));
    // Columns are code, optional code, description, title flag and payment medium. 5110 carries
    // the DIF code, 9000 is a title account, 1110 is a payment medium, and 7777 is restricted to
    // group B while user ana is in group A.
    const char* cuentas[][5] = {
        {"2110", "", "Acme SA proveedor", "0", ""},  {"5110", "DIF", "Diferencias de mercaderia", "0", ""},
        {"1140", "", "IVA credito fiscal", "0", ""}, {"9000", "", "ACTIVO", "1", ""},
        {"1110", "", "Caja", "0", "  EF"},           {"7777", "", "Reservada", "0", ""}};
    for (const auto& c : cuentas)
        Ejecutar(
            QStringLiteral("INSERT INTO MA_CUENTAS (Codigo,CodigoOpcional,Descripcion,TITULO,MedioDePago) VALUES (") +
            T(QString::fromLatin1(c[0])) + QLatin1Char(',') + TN(QString::fromLatin1(c[1])) + QLatin1Char(',') +
            T(QString::fromLatin1(c[2])) + QLatin1Char(',') + QString::fromLatin1(c[3]) + QLatin1Char(',') +
            TN(QString::fromLatin1(c[4])) + QLatin1Char(')'));
    Ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS_USUARIOS (CUENTA,GRUPOUSER) VALUES ('7777','B')"));
    Ejecutar(QStringLiteral("INSERT INTO TA_USUARIOS (Nombre,GRUPO) VALUES ('ana','A')"));
    Ejecutar(QStringLiteral(
        "INSERT INTO TA_MOTIVOCPRA (IDMOTIVOCPRA, Descripcion, HABILITADOPARA) VALUES ('   5','Precio','NCPE')"));
    Ejecutar(QStringLiteral(
        "INSERT INTO TA_MOTIVOCPRA (IDMOTIVOCPRA, Descripcion, HABILITADOPARA) VALUES ('   6','Otro','FCC')"));
    // The NCPE series has last number 20 within the range 1 to 99999.
    Ejecutar(
        QStringLiteral("INSERT INTO TA_CPTE (CODIGO,Talonario,Letras,Modificanumeracion,X_SUC_DEFAULT,X_ULTIMO_NRO,"
                       "X_NRO_DESDE,X_NRO_HASTA) VALUES ('NCPE',1,'X',0,1,20,1,99999)"));
    FilaAsiento a;
    a.letra = QStringLiteral("   X");
    a.tcOrigen = QStringLiteral(" FCC");
    a.cuenta = QStringLiteral("2110");
    a.importe = QStringLiteral("121");
    a.cabCuenta = QStringLiteral("2110");
    a.cabNombre = QStringLiteral("Acme SA");
    a.estado = estado;
    InsertarDiferencia(a, QStringLiteral("ESIVA"));
    // This row has no origin, estado 1 and entry number 6, and its 1210 credit is separate from
    // the difference.
    FilaAsiento o;  // the invoice's own supplier line
    o.tc = QStringLiteral(" FCC");
    o.sucursal = QStringLiteral("0002");
    o.numero = QStringLiteral("00001234");
    o.letra = QStringLiteral("   A");
    o.lado = QStringLiteral("H");
    o.importe = QStringLiteral("1210");
    o.cabCuenta = QStringLiteral("2110");
    o.estado = QStringLiteral("1");
    o.asiento = 6;
    o.tcOrigen.clear();
    o.cpteOrigen.clear();
    InsertarAsiento(o);
    // Links the seeded note NCPE 0001 00000010 X to that invoice.
    InsertarAplicacion(QStringLiteral("2110"), QStringLiteral("0001"), QStringLiteral("00000010"),
                       QStringLiteral("   X"));
}

}  // namespace apoyo
