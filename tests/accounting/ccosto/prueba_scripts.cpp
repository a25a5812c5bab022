// The statement scripts: distributing scanned lines through the dialog, the
// placeholders, and the copy of a stored distribution.
#include "tests/accounting/ccosto/apoyo/ApoyoCCosto.h"

#include "frame/Configuracion.h"

using namespace lumbra;

namespace {

const QString Cabeza = QStringLiteral(
    "INSERT INTO MV_ASIENTOSCCOSTO (PERIODO,[NUMERO ASIENTO],[DEBE-HABER],Tipo_Reg,Moneda,Fecha,MES_OPERATIVO,CUENTA,"
    "SECUENCIA,CCosto,Porcentaje,Importe) VALUES (");

QString Linea(const char* cuenta, const char* importe, const char* tc = "FC") {
    return QStringLiteral("%1|%2|D||01/03/2024|%3|0001|00000123|A|")
        .arg(QLatin1String(cuenta), QLatin1String(importe), QLatin1String(tc));
}

// A dialog stand-in: records what it was shown and answers with accept or cancel.
struct DialogoSimulado {
    QStringList titulos;
    QList<qint16> contadores;
    std::function<void(FrmConfirmaCCosto&)> accion = [](FrmConfirmaCCosto& f) { f.cmdAceptar_Click(); };
    void Instalar() {
        EstablecerMostrarConfirmaCCosto([this](FrmConfirmaCCosto& f) {
            titulos << f.LblTitulo;
            contadores << ContadorSecuenciaCC;
            accion(f);
        });
    }
};

}  // namespace

class Scripts : public prueba::BaseCCosto {
protected:
    // Every test of the scripts answers the dialog through the stand-in.
    void Preparar() override {
        ConfiguracionGlobal.PERIODO = 2025;
        d.Instalar();
    }
    // The bar line of `cuenta` for `importe` scanned into `c`.
    static bool Escanear(ClsCCosto& c, const char* cuenta, const char* importe) {
        QString l = Linea(cuenta, importe);
        return c.HayCuentasCC2(l);
    }
    DialogoSimulado d;
};

TEST_P(Scripts, ListaVaciaNoMuestraNada) {
    ClsCCosto c;
    EXPECT_FALSE(Escanear(c, "5103", "10"));
    EXPECT_EQ(c.SCriptCCosto(), QString());
    EXPECT_TRUE(d.titulos.isEmpty());
    EXPECT_EQ(ContadorSecuenciaCC, 0);
    EXPECT_EQ(c.SCriptCCosto2(), QString());
}

TEST_P(Scripts, UnaLineaConfirmadaEnElDialogo) {
    ClsCCosto c;
    ASSERT_TRUE(Escanear(c, "5101", "1000"));
    const QString r = c.SCriptCCosto();
    EXPECT_EQ(d.titulos, QStringList{QStringLiteral("FC 0001-00000123 A")});
    const QString esperado =
        QStringLiteral("\r\n") + Cabeza +
        QStringLiteral("'2025',@@@@9999,'D','  VT','   1','01/03/2024',3,'5101',@@@@8888,'B2',40,400)\r\n") + Cabeza +
        QStringLiteral("'2025',@@@@9999,'D','  VT','   1','01/03/2024',3,'5101',@@@@8888,'A1',60,600)\r\n");
    EXPECT_EQ(r, esperado);
    EXPECT_EQ(d.contadores, QList<qint16>{0});
    EXPECT_EQ(ContadorSecuenciaCC, 0);

    // With the entry number the script runs in the database.
    QString script = r;
    c.ActualizaHayCuentasCC2(script, QStringLiteral("57"));
    for (const QString& s : prueba::Sentencias(script)) Ejecutar(s);
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE [NUMERO ASIENTO] = 57 AND SECUENCIA = 0 "
                             "AND MES_OPERATIVO = 3 AND PERIODO = 2025")),
        QStringLiteral("2"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Importe FROM MV_ASIENTOSCCOSTO WHERE CCosto = 'A1'")),
              QStringLiteral("600"));

    // The stored script read back by the bar-line scan gives the entry number.
    QString l2 = Linea("5101", "1000");
    ASSERT_TRUE(c.HayCuentasCC2(l2, nullptr, script));
    EXPECT_EQ(c.Linea(1).NumeroAsiento, QStringLiteral("57"));
}

TEST_P(Scripts, SinConfirmacionNoSeMuestraYSeNumera) {
    ClsCCosto c;
    ASSERT_TRUE(Escanear(c, "5102", "10"));
    // Counted while the run lasts (seen by a second line's dialog).
    Ejecutar(QStringLiteral("UPDATE MA_CUENTASCCOSTO SET Pideconfirmacion = 0"));
    ASSERT_TRUE(
        c.HayCuentasCC({QStringLiteral("INSERT INTO MV_ASIENTOS (CUENTA,IMPORTE,Fecha,Periodo,Secuencia,x) VALUES "
                                       "('5102',10,'01/03/2024','2025',1,0)"),
                        QStringLiteral("INSERT INTO MV_ASIENTOS (CUENTA,IMPORTE,Fecha,Periodo,Secuencia,x) VALUES "
                                       "('5101',10,'01/03/2024','2025',2,0)")}));
    const QString r = c.SCriptCCosto();
    EXPECT_EQ(d.contadores, QList<qint16>{2});  // the template line gave two statements first
    EXPECT_EQ(prueba::Sentencias(r).size(), 4);
    EXPECT_EQ(ContadorSecuenciaCC, 0);

    d.contadores.clear();
    c.SCriptCCosto(false);
    EXPECT_EQ(d.contadores, QList<qint16>{-1});
    EXPECT_EQ(ContadorSecuenciaCC, 0);
}

TEST_P(Scripts, CancelarEnLaSegundaLinea) {
    int vistas = 0;
    d.accion = [&](FrmConfirmaCCosto& f) {
        if (++vistas == 2)
            f.CmdCancelar_Click();
        else
            f.cmdAceptar_Click();
    };
    ClsCCosto c;
    const QString s =
        QStringLiteral("INSERT INTO MV_ASIENTOS (CUENTA,IMPORTE,Fecha,x) VALUES ('5101',10,'01/03/2024',0)");
    ASSERT_TRUE(c.HayCuentasCC({s, s, s}));
    EXPECT_EQ(c.SCriptCCosto(), QStringLiteral("CANCELADO"));
    EXPECT_EQ(vistas, 2);
    EXPECT_EQ(ContadorSecuenciaCC, 0);

    // A dialog that closes without accepting counts as cancelled, and so does
    // a process with no way of showing it.
    d.accion = [](FrmConfirmaCCosto&) {};
    EXPECT_EQ(c.SCriptCCosto(), QStringLiteral("CANCELADO"));
    EstablecerMostrarConfirmaCCosto(nullptr);
    EXPECT_EQ(c.SCriptCCosto(), QStringLiteral("CANCELADO"));
}

TEST_P(Scripts, FilasSinCentroOSinPorcentajeNoDanSentencia) {
    d.accion = [](FrmConfirmaCCosto& f) {
        f.FgCCosto.SetTextMatrix(1, 3, QStringLiteral("0"));
        f.FgCCosto.SetTextMatrix(2, 1, QString());
        f.gCancelar = false;
    };
    ClsCCosto c;
    ASSERT_TRUE(Escanear(c, "5101", "100"));
    EXPECT_EQ(c.SCriptCCosto(), QStringLiteral("\r\n"));
}

TEST_P(Scripts, CuentaSinFilasNoDaNada) {
    // 5105 passes the scan (CC_DIST empty, not Null) but loads no row.
    ClsCCosto c;
    ASSERT_TRUE(Escanear(c, "5105", "100"));
    EXPECT_EQ(c.SCriptCCosto(), QString());
    EXPECT_TRUE(d.titulos.isEmpty());
}

// The copies are read with no dialog installed.
class Copia : public prueba::BaseCCosto {
protected:
    void Preparar() override {
        ConfiguracionGlobal.PERIODO = 2025;
        const QString alta = QStringLiteral(
            "INSERT INTO MV_ASIENTOSCCOSTO (PERIODO,[NUMERO ASIENTO],[DEBE-HABER],Tipo_Reg,Moneda,Fecha,MES_OPERATIVO,"
            "CUENTA,SECUENCIA,CCosto,Porcentaje,Importe) VALUES (2024,40,'D','  VT','%1','15/03/2024',2,'5101',3,'%2',%3,%4)");
        Ejecutar(alta.arg(QStringLiteral("1"), QStringLiteral("A1"), QStringLiteral("60"), QStringLiteral("90.3")));
        Ejecutar(
            alta.arg(QStringLiteral("   1"), QStringLiteral("ABCDE"), QStringLiteral("40"), QStringLiteral("60.2")));
    }
};

TEST_P(Copia, CopiaConNuevoNumeroYPeriodo) {
    ClsCCosto c;
    const QString r =
        c.LeeCCosto(QStringLiteral("2024"), QStringLiteral("2"), QStringLiteral("40"), QStringLiteral("5101 "),
                    QStringLiteral("3"), QStringLiteral("  VT"), QStringLiteral("FC"), QStringLiteral("0001"),
                    QStringLiteral("00000123"), QStringLiteral("A"), QStringLiteral("77"), QStringLiteral("2026"));
    const QStringList s = prueba::Sentencias(r);
    ASSERT_EQ(s.size(), 2);
    EXPECT_TRUE(r.startsWith(QLatin1Char('\r')) && r.endsWith(QLatin1Char('\r')) && !r.contains(QLatin1Char('\n')));
    EXPECT_TRUE(
        s.contains(Cabeza + QStringLiteral("'2026',77,'D','  VT','   1','15/03/2024',3,'5101',@@@@8888,'A1',60,90.3)")))
        << r.toStdString();
    EXPECT_TRUE(s.contains(
        Cabeza + QStringLiteral("'2026',77,'D','  VT','   1','15/03/2024',3,'5101',@@@@8888,'ABCD',40,60.2)")))
        << r.toStdString();
    ASSERT_EQ(c.CantidadLineas(), 2);
    EXPECT_EQ(c.Linea(1).TC, QStringLiteral("FC"));
    EXPECT_EQ(c.Linea(1).Secuencia, QString());

    // Written again with SECUENCIA 2 and 1 (last line first).
    const QStringList otra = prueba::Sentencias(c.SCriptCCosto2());
    ASSERT_EQ(otra.size(), 2);
    EXPECT_TRUE(otra[0].contains(QStringLiteral("'5101',2,'")));
    EXPECT_TRUE(otra[1].contains(QStringLiteral("'5101',1,'")));

    // Through the placeholders, the copies run in the database.
    QString script = r;
    c.ActualizaHayCuentasCC2(script, QStringLiteral("77"));
    EXPECT_TRUE(script.contains(QStringLiteral("'5101', 0,'")));
    for (const QString& x : prueba::Sentencias(script)) Ejecutar(x);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE [NUMERO ASIENTO] = 77")),
              QStringLiteral("2"));
}

TEST_P(Copia, SinSecuenciaYSinFilas) {
    ClsCCosto c;
    auto leer = [&](const char* secuencia, bool buscar, const char* nuevo = "") {
        return c.LeeCCosto(QStringLiteral("2024"), QStringLiteral("2"), QStringLiteral("40"), QStringLiteral("5101"),
                           QLatin1String(secuencia), QStringLiteral("  VT"), QStringLiteral("FC"),
                           QStringLiteral("0001"), QStringLiteral("00000123"), QStringLiteral("A"),
                           QLatin1String(nuevo), QString(), buscar);
    };
    // Another sequence: found without it; stored number and period kept.
    const QStringList s = prueba::Sentencias(leer("9", true));
    ASSERT_EQ(s.size(), 2);
    EXPECT_TRUE(s[0].contains(QStringLiteral("VALUES ('2024',40,'D'")));
    EXPECT_EQ(leer("9", false), QString());
    EXPECT_EQ(c.CantidadLineas(), 0);
    // Values that go bare into the query must be numbers.
    EXPECT_THROW(leer("3 OR 1=1", true), ErrorLibreria);
    // An apostrophe in a quoted argument stays inside its literal.
    EXPECT_EQ(c.LeeCCosto(QStringLiteral("2024"), QStringLiteral("2"), QStringLiteral("40"), QStringLiteral("51'01"),
                          QStringLiteral("3"), QStringLiteral("  VT"), QString(), QString(), QString(), QString()),
              QString());
}

INSTANTIATE_TEST_SUITE_P(Motores, Scripts, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());
INSTANTIATE_TEST_SUITE_P(Motores, Copia, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());
