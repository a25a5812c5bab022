// The twelve-line difference entry: every message of the field checks (one
// table), the running totals and the key filter, the balancing of line 12,
// the proposal of an entry, and a stored entry loaded, moved to "4 -
// Regularizado" and saved in one transaction.
#include "accounting/diferencias/AsientoNCPE.h"
#include "accounting/diferencias/ControlDiferencias.h"
#include "accounting/numeracion/Numeracion.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "library/base/Regional.h"
#include "tests/accounting/diferencias/ApoyoDiferencias.h"

#include <functional>

using namespace lumbra;
using namespace lumbra::diferencias;

namespace {

class Asiento : public apoyo::BaseDiferencias {
protected:
    void Preparar() override {
        SembrarConCuentaIVA();
        apoyo::Ejecutar(
            QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES ('CuentaDifMercaderiaIVA','1140')"));
    }
    // The form's message boxes and reporter; the reporter answers `respuesta`.
    ServiciosFormulario Servicios(int respuesta = RespuestaAbortar) {
        ServiciosFormulario s;
        s.mensaje = [this](const QString& t, int estilo, const QString& titulo) {
            mensajes_ << titulo + QStringLiteral("|") + t;
            estilos_ << estilo;
            return 1;
        };
        s.reportar = [this, respuesta](const ErrorLibreria& e, const QString& r) {
            reportes_.append(apoyo::ReporteDif{e.Numero, r});
            return respuesta;
        };
        return s;
    }
    QList<int> estilos_;
};

// Every message of the field checks, and what each check leaves in its box.
TEST_P(Asiento, MensajesDeLaValidacion) {
    struct Caso {
        const char* nombre;
        std::function<void(AsientoNCPE&)> preparar;
        const char* campo;
        const char* mensaje;  // nullptr: passes
        const char* queda;    // the box afterwards (nullptr: not checked)
    };
    auto texto = [](const char* campo, const char* valor) {
        return [=](AsientoNCPE& a) { a.SetTexto(QString::fromLatin1(campo), QString::fromUtf8(valor)); };
    };
    auto varios = [](std::initializer_list<std::pair<const char*, const char*>> v) {
        std::vector<std::pair<const char*, const char*>> l(v);
        return [l](AsientoNCPE& a) {
            for (const auto& [c, t] : l) a.SetTexto(QString::fromLatin1(c), QString::fromUtf8(t));
        };
    };
    const Caso casos[] = {
        {"not a date", texto("FECHA", "32/13/2026"), "FECHA", "La Fecha Ingresada no es válida!!!", "32/13/2026"},
        {"empty date", [](AsientoNCPE& a) { a.FechaFac = QStringLiteral("05/03/2026"); }, "FECHA",
         "Debe informar la fecha del Asiento Contable!!!", "05/03/2026"},
        {"a date", texto("FECHA", "5/3/2026"), "FECHA", nullptr, "5/3/2026"},
        {"empty branch", texto("SUCURSAL", ""), "SUCURSAL", "Se requiere un valor numerico", ""},
        {"branch 1", texto("SUCURSAL", "1"), "SUCURSAL", nullptr, "0001"},
        {"empty number", texto("NUMERO", ""), "NUMERO", "Se requiere un valor numerico", ""},
        {"number 123", texto("NUMERO", "123"), "NUMERO", nullptr, "00000123"},
        {"letter Z", varios({{"SUCURSAL", "0001"}, {"NUMERO", "00000030"}, {"LETRA", "Z"}}), "LETRA",
         " La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M", "Z"},
        {"stored voucher", varios({{"SUCURSAL", "0001"}, {"NUMERO", "00000010"}, {"LETRA", "X"}}), "LETRA",
         "El Comprobante ya fue cargado.", "X"},
        {"free voucher", varios({{"SUCURSAL", "0001"}, {"NUMERO", "00000030"}, {"LETRA", "X"}}), "LETRA", nullptr, "X"},
        {"reason not for NCPE", texto("Motivo", "6"), "Motivo", "El motivo ingresado es inexistente", "6"},
        {"missing reason", texto("Motivo", "9"), "Motivo", "El motivo ingresado es inexistente", "9"},
        {"reason", texto("Motivo", "5"), "Motivo", nullptr, "5"},
        {"missing account", texto("3", "nada"), "3", "Cuenta Inexistente...", "nada"},
        {"title account", texto("3", "9000"), "3", "La cuenta ingresada no es imputable.", "9000"},
        {"payment means", texto("3", "1110"), "3", "La cuenta ingresada no puede ser un Medio de Pago.", "1110"},
        {"reserved",
         [](AsientoNCPE& a) {
             ConfiguracionGlobal.SS_BloqueoActivo = true;
             a.SetTexto(QStringLiteral("3"), QStringLiteral("7777"));
         },
         "3", "La Cuenta: 7777 está reservada.", "7777"},
        {"line 1's account again", varios({{"1", "2110"}, {"4", "2110"}}), "4",
         "La Cuenta: 2110 ya esta informada en la linea 1.", "2110"},
        {"optional code", texto("3", "DIF"), "3", nullptr, "5110"},
        {"ceiling passed",
         [](AsientoNCPE& a) {
             a.Tope = Moneda(1000);
             a.SetTexto(QStringLiteral("1"), QStringLiteral("2110"));
             a.SetTexto(QStringLiteral("1D"), QStringLiteral("1000,01"));
         },
         "1D", "El importe no puede superar el valor del comprobante origen: 1000", "1000,01"},
        {"ceiling reached",
         [](AsientoNCPE& a) {
             a.Tope = Moneda(1000);
             a.SetTexto(QStringLiteral("1"), QStringLiteral("2110"));
             a.SetTexto(QStringLiteral("1D"), QStringLiteral("1000"));
         },
         "1D", nullptr, "1000,00"},
        {"negative", varios({{"2", "5110"}, {"2D", "-5"}}), "2D", "El importe no puede estar en negativo ", "-5,00"},
        {"concept", texto("CONCEPTO", "lo que sea"), "CONCEPTO", nullptr, "lo que sea"},
    };
    for (const Caso& c : casos) {
        ConfiguracionGlobal.SS_BloqueoActivo = false;
        mensajes_.clear();
        estilos_.clear();
        AsientoNCPE a(Servicios());
        a.Form_Load();
        mensajes_.clear();
        c.preparar(a);
        a.CampoValida(QString::fromLatin1(c.campo));
        EXPECT_EQ(a.HuboError(), c.mensaje != nullptr) << c.nombre;
        EXPECT_EQ(mensajes_, c.mensaje
                                 ? QStringList{QStringLiteral("Aviso al operador...|") + QString::fromUtf8(c.mensaje)}
                                 : QStringList{})
            << c.nombre;
        if (c.mensaje) { EXPECT_EQ(estilos_, QList<int>{16}) << c.nombre; }
        if (c.queda) { EXPECT_EQ(a.Texto(QString::fromLatin1(c.campo)), QString::fromUtf8(c.queda)) << c.nombre; }
    }
    EXPECT_TRUE(reportes_.isEmpty());
}

TEST_P(Asiento, RamaProponeNumeroYCuentaMuestraDescripcion) {
    AsientoNCPE a(Servicios());
    a.Form_Load();
    a.SetTexto(QStringLiteral("SUCURSAL"), QStringLiteral("1"));
    a.CampoValida(QStringLiteral("SUCURSAL"));
    EXPECT_EQ(a.Texto(QStringLiteral("NUMERO")), QStringLiteral("00000020"));
    a.Grabando = true;
    a.SetTexto(QStringLiteral("NUMERO"), QStringLiteral("00000077"));
    a.CampoValida(QStringLiteral("SUCURSAL"));
    EXPECT_EQ(a.Texto(QStringLiteral("NUMERO")), QStringLiteral("00000077"));
    a.SetTexto(QStringLiteral("3"), QStringLiteral("DIF"));
    a.CampoValida(QStringLiteral("3"));
    EXPECT_EQ(a.Etiqueta.value(QStringLiteral("3")), QStringLiteral("Diferencias de mercaderia"));
    a.SetTexto(QStringLiteral("3"), QString());
    a.CampoValida(QStringLiteral("3"));
    EXPECT_EQ(a.Etiqueta.value(QStringLiteral("3")), QStringLiteral("..."));
    // The whole-form check stops at the first failing box in array order.
    a.SetTexto(QStringLiteral("LETRA"), QStringLiteral("Z"));
    a.SetTexto(QStringLiteral("5"), QStringLiteral("nada"));
    mensajes_.clear();
    EXPECT_FALSE(a.DatosValidos());
    EXPECT_EQ(mensajes_.size(), 1);
    EXPECT_TRUE(mensajes_.value(0).contains(QStringLiteral("La letra Informada")));
}

// An error inside a field check (the numbering books, the account, the
// amount) used to let the field pass once the operator ignored it or left
// (and the save's whole-form check with it): the check is a refusal
// whatever the answer.
TEST_P(Asiento, ErrorDentroDeUnaComprobacionEsUnRechazo) {
    struct Caso {
        const char* nombre;
        const char* campo;
        std::vector<std::pair<const char*, const char*>> textos;
        const char* romper;   // the statement that makes the check fail
        const char* reparar;  // and the one that undoes it
    };
    const Caso casos[] = {
        {"numbering books",
         "LETRA",
         {{"SUCURSAL", "0001"}, {"NUMERO", "00000030"}, {"LETRA", "X"}, {"FECHA", "05/03/2026"}},
         "DROP VIEW V_TA_CPTE",
         "CREATE VIEW V_TA_CPTE AS SELECT * FROM TA_CPTE"},
        {"account",
         "5",
         {{"5", "5110"}},
         "ALTER TABLE MA_CUENTAS RENAME TO MA_CUENTAS_X",
         "ALTER TABLE MA_CUENTAS_X RENAME TO MA_CUENTAS"},
        // an amount beyond what an amount can hold
        {"amount", "5D", {{"5D", "99999999999999999999"}}, nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        for (const int respuesta : {RespuestaIgnorar, RespuestaAbortar}) {
            const std::string nombre = std::string(c.nombre) + (respuesta == RespuestaIgnorar ? " ignored" : " left");
            AsientoNCPE a(Servicios(respuesta));
            a.Form_Load();
            for (const auto& [campo, texto] : c.textos)
                a.F.SetCampo(QString::fromLatin1(campo), QString::fromLatin1(texto));
            reportes_.clear();
            if (c.romper) apoyo::Ejecutar(QString::fromLatin1(c.romper));
            a.CampoValida(QString::fromLatin1(c.campo));
            const bool rechazado = a.HuboError();
            if (c.reparar) apoyo::Ejecutar(QString::fromLatin1(c.reparar));
            EXPECT_TRUE(rechazado) << nombre;
            ASSERT_FALSE(reportes_.isEmpty()) << nombre;
            EXPECT_EQ(reportes_[0].rutina, QStringLiteral("CAMPO_VALIDA")) << nombre;
        }
    }
}

TEST_P(Asiento, TotalesFiltroDeTeclasYLinea12) {
    AsientoNCPE a(Servicios());
    a.Form_Load();
    EXPECT_FALSE(a.EstadoBoton[2]);  // off after loading
    // Amounts count only on lines with an account, and on one side only.
    EXPECT_FALSE(a.FiltrarCaracter(QStringLiteral("3D"), QLatin1Char('5')));
    a.SetTexto(QStringLiteral("3"), QStringLiteral("2110"));
    EXPECT_TRUE(a.FiltrarCaracter(QStringLiteral("3D"), QLatin1Char('5')));
    a.SetTexto(QStringLiteral("3D"), QStringLiteral("100"));
    EXPECT_FALSE(a.FiltrarCaracter(QStringLiteral("3H"), QLatin1Char('5')));
    EXPECT_FALSE(a.FiltrarCaracter(QStringLiteral("CONCEPTO"), QChar(13)));
    EXPECT_EQ(a.LblTotalDebe, QStringLiteral("100,00"));
    EXPECT_EQ(a.LblTotalHaber, QStringLiteral("0,00"));
    EXPECT_EQ(a.ColorDif, 2);  // blue: debit larger
    EXPECT_FALSE(a.EstadoBoton[2]);
    a.SetTexto(QStringLiteral("4"), QStringLiteral(" "));
    a.SetTexto(QStringLiteral("4H"), QStringLiteral("50"));  // no account: not counted
    EXPECT_EQ(a.LblTotalHaber, QStringLiteral("0,00"));
    // Leaving a box puts the VAT account and the balance on line 12.
    a.TxtFields_LostFocus(QStringLiteral("3D"));
    EXPECT_EQ(a.Texto(QStringLiteral("12")), QStringLiteral("1140"));
    EXPECT_EQ(a.Texto(QStringLiteral("12H")), QStringLiteral("100,00"));
    EXPECT_EQ(a.lblDif, QStringLiteral("0,00"));
    EXPECT_EQ(a.ColorDif, 0);
    EXPECT_TRUE(a.EstadoBoton[2]);
    // A larger debit later: line 12 takes the new difference on top of what it held.
    a.SetTexto(QStringLiteral("3D"), QStringLiteral("130"));
    a.TxtFields_LostFocus(QStringLiteral("3D"));
    EXPECT_EQ(a.Texto(QStringLiteral("12H")), QStringLiteral("130,00"));
    EXPECT_TRUE(a.EstadoBoton[2]);
    // A larger credit changes nothing.
    a.SetTexto(QStringLiteral("12H"), QStringLiteral("150"));
    a.TxtFields_LostFocus(QStringLiteral("12H"));
    EXPECT_EQ(a.Texto(QStringLiteral("12H")), QStringLiteral("150"));
    EXPECT_EQ(a.ColorDif, 1);  // red
}

// A line holds its amount on one side only, and line 1 on the side of the
// difference: a second amount is refused whether typed or pasted, one
// written by the form moves the line's amount, and line 12's balancing
// lowers its debit instead of putting a credit beside it. The totals are
// those of the lines as they are written.
TEST_P(Asiento, UnaLineaLlevaSuImporteDeUnSoloLado) {
    AsientoNCPE a(Servicios());
    a.Form_Load();
    a.F.Lado = QStringLiteral("H");  // a debit note: the supplier on the credit side
    const std::pair<const char*, const char*> lineas[] = {{"1", "2110"}, {"1H", "145,2"}, {"2", "5110"},
                                                          {"2D", "120"}, {"12", "1140"},  {"12D", "25,2"}};
    for (const auto& [campo, texto] : lineas) a.SetTexto(QString::fromLatin1(campo), QString::fromLatin1(texto));
    EXPECT_EQ(a.LblTotalDebe + QLatin1Char('|') + a.LblTotalHaber, QStringLiteral("145,20|145,20"));
    for (const char* campo : {"2H", "12H", "1D"}) {
        const QString c = QString::fromLatin1(campo);
        EXPECT_FALSE(a.FiltrarCaracter(c, QLatin1Char('5'))) << campo;
        EXPECT_FALSE(a.EditarTexto(c, QStringLiteral("30"))) << campo;
        EXPECT_EQ(a.Texto(c), QString()) << campo;
    }
    EXPECT_EQ(a.LblTotalDebe + QLatin1Char('|') + a.LblTotalHaber, QStringLiteral("145,20|145,20"));
    // Emptied, a box takes an amount again.
    EXPECT_TRUE(a.EditarTexto(QStringLiteral("2D"), QString()));
    EXPECT_TRUE(a.EditarTexto(QStringLiteral("2D"), QStringLiteral("121")));
    a.TxtFields_LostFocus(QStringLiteral("2D"));
    EXPECT_EQ(a.Texto(QStringLiteral("12D")) + QLatin1Char('|') + a.Texto(QStringLiteral("12H")),
              QStringLiteral("24,20|"));
    EXPECT_EQ(a.LblTotalDebe + QLatin1Char('|') + a.LblTotalHaber, QStringLiteral("145,20|145,20"));
    EXPECT_EQ(a.F.LblTotalDebe, QStringLiteral("145,20"));  // what the script writes as CabImporte
    // Written by the form on the other side, the amount leaves the first.
    a.SetTexto(QStringLiteral("2H"), QStringLiteral("121"));
    EXPECT_EQ(a.Texto(QStringLiteral("2D")) + QLatin1Char('|') + a.Texto(QStringLiteral("2H")), QStringLiteral("|121"));
    EXPECT_EQ(a.LblTotalDebe + QLatin1Char('|') + a.LblTotalHaber, QStringLiteral("24,20|266,20"));
}

// An amount the entry cannot hold, alone or in a total, never shows as a
// total wrapped round, nor is a balancing amount made from one. Typed or
// pasted (EditarTexto), the box refuses it with the form's message and keeps
// what it had; written by the program (SetTexto), the totals show the
// overflow, the save button stays off, leaving a box balances nothing and
// the save refuses; an edit that brings the totals back into range is taken.
TEST_P(Asiento, ImporteQueNoCabeNoDesbordaLosTotales) {
    AsientoNCPE a(Servicios());
    a.Form_Load();
    a.F.Lado = QStringLiteral("D");
    const QString grande = QStringLiteral("900000000000000");
    const std::pair<const char*, const char*> lineas[] = {
        {"1", "2110"}, {"1D", "900000000000000"}, {"2", "5110"}, {"2H", "100"}, {"12", "1140"}};
    for (const auto& [campo, texto] : lineas) a.SetTexto(QString::fromLatin1(campo), QString::fromLatin1(texto));
    const QString desbordamiento = QStringLiteral("Aviso al operador...|") + MensajeDesbordamiento();
    struct Caso {
        const char* campo;
        const char* texto;
    };
    for (const Caso& c :
         {Caso{"12D", "900000000000000"}, Caso{"2H", "12345678901234567890"}, Caso{"2H", "922337203685477,5808"}}) {
        SCOPED_TRACE(c.campo + std::string(" <- ") + c.texto);
        const QString campo = QString::fromLatin1(c.campo);
        const QString antes = a.Texto(campo);
        mensajes_.clear();
        EXPECT_FALSE(a.EditarTexto(campo, QString::fromLatin1(c.texto)));
        EXPECT_EQ(mensajes_, QStringList{desbordamiento});
        EXPECT_EQ(a.Texto(campo), antes);
        EXPECT_EQ(a.LblTotalDebe + QLatin1Char('|') + a.LblTotalHaber, QStringLiteral("900000000000000,00|100,00"));
    }
    // Written by the program.
    a.SetTexto(QStringLiteral("12D"), grande);
    EXPECT_EQ(a.LblTotalDebe, QStringLiteral("Desbordamiento"));
    EXPECT_EQ(a.LblTotalHaber, QStringLiteral("Desbordamiento"));
    EXPECT_EQ(a.F.LblTotalDebe, QStringLiteral("Desbordamiento"));
    EXPECT_FALSE(a.EstadoBoton[2]);
    a.TxtFields_LostFocus(QStringLiteral("12D"));
    EXPECT_EQ(a.Texto(QStringLiteral("12H")), QString());
    EXPECT_EQ(a.Texto(QStringLiteral("12D")), grande);
    mensajes_.clear();
    EXPECT_FALSE(a.Balanceado());
    EXPECT_EQ(mensajes_, QStringList{desbordamiento});
    // Emptied by the operator, the box brings the totals back.
    EXPECT_TRUE(a.EditarTexto(QStringLiteral("12D"), QString()));
    EXPECT_EQ(a.LblTotalDebe + QLatin1Char('|') + a.LblTotalHaber, QStringLiteral("900000000000000,00|100,00"));
}

// A box takes, typed or pasted, only what it can hold: an amount box
// digits, one regional decimal separator and a sign; the voucher's branch
// and number digits. Anything else used to be taken and shown while the
// totals and the stored rows counted only its leading number; it is refused
// and the box keeps its text.
TEST_P(Asiento, CajaTomaSoloLoQuePuedeContener) {
    AsientoNCPE a(Servicios());
    a.Form_Load();
    a.F.Lado = QStringLiteral("D");
    const std::pair<const char*, const char*> lineas[] = {{"1", "2110"}, {"1D", "121"},  {"2", "5110"},
                                                          {"2H", "100"}, {"12", "1140"}, {"12H", "21"}};
    for (const auto& [campo, texto] : lineas) a.SetTexto(QString::fromLatin1(campo), QString::fromLatin1(texto));
    struct Caso {
        const char* campo;
        const char* texto;
        bool toma;
    };
    const Caso casos[] = {
        {"2H", "60abc", false},       {"2H", "12,345,67", false},   {"2H", "1.234,56", false}, {"2H", "1e308", false},
        {"2H", " 60", false},         {"2H", "-0", true},           {"2H", "0,004", true},     {"2H", "12,5", true},
        {"SUCURSAL", "60abc", false}, {"SUCURSAL", "0,004", false}, {"SUCURSAL", "-1", false}, {"SUCURSAL", "12", true},
        {"NUMERO", "1.234", false},   {"CONCEPTO", "60abc", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " <- " + c.texto);
        const QString campo = QString::fromLatin1(c.campo);
        const QString antes = a.Texto(campo);
        EXPECT_EQ(a.EditarTexto(campo, QString::fromLatin1(c.texto)), c.toma);
        EXPECT_EQ(a.Texto(campo), c.toma ? QString::fromLatin1(c.texto) : antes);
    }
    // The separator is the regional one.
    Regional().SeparadorDecimal = QLatin1Char('.');
    Regional().SeparadorMiles = QLatin1Char(',');
    EXPECT_FALSE(a.EditarTexto(QStringLiteral("2H"), QStringLiteral("12,5")));
    EXPECT_TRUE(a.EditarTexto(QStringLiteral("2H"), QStringLiteral("12.5")));
}

TEST_P(Asiento, PropuestaDeNotaDeCreditoPendiente) {
    AsientoNCPE a(Servicios());
    a.F.TasaIVA = QStringLiteral("21");
    a.FechaFac = QStringLiteral("05/03/2026");
    a.GenerarNDPRoNCPE(false, Moneda(1100), Moneda(1000), QStringLiteral("2110"), QStringLiteral("Precio"));
    EXPECT_EQ(a.Caption, QStringLiteral("Diferencias Pendientes"));
    EXPECT_EQ(a.ItemsTC, QStringList{QStringLiteral("NC Pendiente")});
    EXPECT_FALSE(a.CmbTCHabilitado);
    EXPECT_EQ(a.Texto(QStringLiteral("1")), QStringLiteral("2110"));
    EXPECT_FALSE(a.Habilitada(QStringLiteral("1")));
    EXPECT_EQ(a.Etiqueta.value(QStringLiteral("1")), QStringLiteral("Acme SA"));
    EXPECT_EQ(a.Texto(QStringLiteral("1D")), QStringLiteral("121,00"));
    EXPECT_EQ(a.Texto(QStringLiteral("2H")), QStringLiteral("100,00"));
    EXPECT_EQ(a.Texto(QStringLiteral("12")), QStringLiteral("1140"));
    EXPECT_EQ(
        a.Texto(QStringLiteral("SUCURSAL")) + a.Texto(QStringLiteral("NUMERO")) + a.Texto(QStringLiteral("LETRA")),
        QStringLiteral("000100000020X"));
    EXPECT_EQ(a.Texto(QStringLiteral("FECHA")), QStringLiteral("05/03/2026"));
    // Line 12 takes the VAT once the form balances it; then it is valid.
    a.SetTexto(QStringLiteral("2"), QStringLiteral("5110"));
    a.TxtFields_LostFocus(QStringLiteral("2H"));
    EXPECT_EQ(a.Texto(QStringLiteral("12H")), QStringLiteral("21,00"));
    a.SetTexto(QStringLiteral("NUMERO"), QStringLiteral("00000030"));
    mensajes_.clear();
    EXPECT_TRUE(a.DatosValidos()) << mensajes_.join(QLatin1Char('\n')).toStdString();
    // The debit note puts the supplier on the credit side, without VAT.
    AsientoNCPE h(Servicios());
    h.GenerarNDPRoNCPE(true, Moneda(1100), Moneda(1000), QStringLiteral("2110"));
    EXPECT_TRUE(h.Texto(QStringLiteral("1")).isEmpty());
    EXPECT_TRUE(h.Habilitada(QStringLiteral("1")));
    EXPECT_EQ(h.Texto(QStringLiteral("1H")), QStringLiteral("100,00"));
    EXPECT_EQ(h.Texto(QStringLiteral("2D")), QStringLiteral("100,00"));
    EXPECT_TRUE(h.Texto(QStringLiteral("1D")).isEmpty());
}

// The stored entry loaded for modification, moved to "4 - Regularizado",
// checked and saved: the difference is settled with its entry lines, without
// application, and the invoice's flag is cleared, all in one transaction.
TEST_P(Asiento, EntradaCargadaSeRegularizaYGraba) {
    const QString huella = HuellaDiferencia(Datos(), QStringLiteral("NCPE"), QStringLiteral("0001"),
                                            QStringLiteral("00000010"), QStringLiteral("X"));
    AsientoNCPE a(Servicios());
    a.CargarParaModificar(QStringLiteral("NCPE"), QStringLiteral("000100000010X"));
    EXPECT_TRUE(a.F.ModoModificacion);
    EXPECT_EQ(a.F.Lado, QStringLiteral("D"));
    EXPECT_EQ(a.F.CuentaProveedor, QStringLiteral("2110"));
    EXPECT_EQ(a.F.AstNumero, QStringLiteral("7"));
    EXPECT_EQ(a.Texto(QStringLiteral("FECHA")), QStringLiteral("05/03/2026"));
    EXPECT_FALSE(a.Habilitada(QStringLiteral("FECHA")));
    EXPECT_EQ(a.Texto(QStringLiteral("1")) + QLatin1Char('|') + a.Texto(QStringLiteral("1D")),
              QStringLiteral("2110|121"));
    EXPECT_EQ(a.Texto(QStringLiteral("2")) + QLatin1Char('|') + a.Texto(QStringLiteral("2H")),
              QStringLiteral("5110|100"));
    // The VAT row, stored third, lands on line 12; line 3 stays as loaded.
    EXPECT_EQ(a.Texto(QStringLiteral("12")) + QLatin1Char('|') + a.Texto(QStringLiteral("12H")),
              QStringLiteral("1140|21"));
    EXPECT_TRUE(a.Texto(QStringLiteral("3")).trimmed().isEmpty());
    EXPECT_EQ(a.Etiqueta.value(QStringLiteral("2")), QStringLiteral("Diferencias de mercaderia"));
    EXPECT_EQ(a.F.IndiceEstado, 0);
    EXPECT_TRUE(a.Habilitada(QStringLiteral("1D")));
    EXPECT_FALSE(a.Habilitada(QStringLiteral("1H")));
    EXPECT_TRUE(a.EstadoBoton[2]);
    a.Tope = Moneda(1210);
    a.F.Tc_O = QStringLiteral("FCC");
    a.F.Cpte_O = QStringLiteral("000200001234A");
    a.F.IndiceEstado = 4;
    a.F.ItemEstado = ItemsEstadoAsiento()[4];
    a.UtilKor1_click(QStringLiteral("grabar"));
    ASSERT_FALSE(a.HuboError()) << mensajes_.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(a.Oculto);
    EXPECT_EQ(a.F.Asiento, QStringLiteral(" 7"));
    const VinculoPagina v =
        LeerVinculoLista(QStringLiteral("file:///t/") + DireccionModificar("0", "NCPE", "0001", "00000010", "X", "FCC",
                                                                           "000200001234A", "2110", "Acme SA"))
            .Vinculo;
    const ResultadoModificacion r = EjecutarModificacion(Datos(), v, true, a.F.SqlTemp, huella);
    ASSERT_TRUE(r.Hecha) << r.Error.toStdString();
    EXPECT_EQ(apoyo::Valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND ESTADO=4 AND "
                                          "[NUMERO ASIENTO]=7")),
              QStringLiteral("3"));
    EXPECT_EQ(apoyo::Valor(QStringLiteral("SELECT NroCAI FROM MV_ASIENTOS WHERE TC='NCPE' AND CUENTA='1140'")),
              QStringLiteral("ESIVA"));
    // Every row carries the entry's total.
    EXPECT_EQ(apoyo::Valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND CabImporte=121")),
              QStringLiteral("3"));
    EXPECT_EQ(apoyo::Valor(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION")), QStringLiteral("0"));
    EXPECT_EQ(apoyo::Valor(QStringLiteral("SELECT ESTADO FROM MV_ASIENTOS WHERE TC='FCC'")), QStringLiteral("0"));
    // The close button returns no script; cancel starts again.
    a.F.SqlTemp = QStringLiteral("x");
    a.UtilKor1_click(QStringLiteral("CERRAR"));
    EXPECT_TRUE(a.F.SqlTemp.isEmpty());
    a.UtilKor1_click(QStringLiteral("CANCELAR"));
    EXPECT_EQ(a.Foco, QStringLiteral("LETRA"));
    EXPECT_TRUE(a.F.ModoModificacion);
}

// Line 1 is the difference's own supplier, its code compared as stored codes
// are (right-aligned or as typed): any other account there is refused with
// the line-1 message and nothing is scripted, so the header, the list and
// the application never name a supplier the entry does not hold.
TEST_P(Asiento, LineaUnoLlevaLaCuentaDelProveedor) {
    const struct Caso {
        const char* cabCuenta;  // the header as stored
        const char* linea1;     // line 1's account box
        bool graba;
    } casos[] = {
        {"2110", "5110", false},
        {"2110", "1140", false},
        {"    2110", "1140", false},
        {"    2110", "2110", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.cabCuenta) + " / " + c.linea1);
        apoyo::Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET CabCuenta='%1' WHERE TC='NCPE' AND SECUENCIA=1")
                            .arg(QString::fromLatin1(c.cabCuenta)));
        mensajes_.clear();
        AsientoNCPE a(Servicios());
        a.CargarParaModificar(QStringLiteral("NCPE"), QStringLiteral("000100000010X"));
        a.SetTexto(QStringLiteral("1"), QString::fromLatin1(c.linea1));
        a.Tope = Moneda(1210);
        a.UtilKor1_click(QStringLiteral("GRABAR"));
        EXPECT_EQ(a.F.SqlTemp.isEmpty(), !c.graba);
        EXPECT_EQ(a.Oculto, c.graba);
        EXPECT_EQ(mensajes_, c.graba ? QStringList()
                                     : QStringList{QStringLiteral("Aviso al operador...|") + MensajeLineaUno("D")});
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, Asiento, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor{});

}  // namespace
