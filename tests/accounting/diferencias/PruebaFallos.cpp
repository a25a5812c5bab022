// Faults of the difference rules that would lose or corrupt data, each with
// the behaviour that guards against it: code columns stored in the form every
// reader compares, a script that never leaves a gap, an entry without lines,
// a failed or overtaken change of state.
#include "accounting/diferencias/CambioEstado.h"
#include "accounting/diferencias/ScriptAsiento.h"
#include "frame/Configuracion.h"
#include "tests/accounting/diferencias/ApoyoDiferencias.h"

#include <QThread>

#include <atomic>
#include <thread>

using namespace lumbra;
using namespace lumbra::diferencias;

namespace {

class Fallos : public apoyo::BaseDiferencias {
protected:
    void Preparar() override { SembrarEscenario(); }
    FormularioAsiento Formulario() {
        FormularioAsiento f = FormularioSembrado(QStringLiteral("00000011"), QStringLiteral("Dif"));
        f.AstNumero = QStringLiteral("8");
        f.ModoModificacion = true;
        f.IndiceEstado = 1;
        f.ItemEstado = QStringLiteral("1 - En espera de Nota de Credito del Proveedor");
        return f;
    }
};

// The entry and receipt pages compare letters and types right-aligned to
// four (on SQL Server leading blanks count): the script stores them so.
TEST_P(Fallos, ScriptGuardaLetrasYTiposAjustadosACuatro) {
    FormularioAsiento f = Formulario();
    ActualizarDatos(f, Servicios());
    ASSERT_FALSE(f.HuboError);
    ASSERT_TRUE(Datos().Ejecutar(f.SqlTemp));
    EXPECT_EQ(V("SELECT LETRA FROM MV_ASIENTOS WHERE NUMERO='00000011' AND SECUENCIA=1"), QStringLiteral("   X"));
    EXPECT_EQ(V("SELECT Tc_Origen FROM MV_ASIENTOS WHERE NUMERO='00000011' AND SECUENCIA=1"), QStringLiteral(" FCC"));
    EXPECT_EQ(V("SELECT LETRA FROM MV_APLICACION WHERE NUMERO='00000011'"), QStringLiteral("   X"));
    EXPECT_EQ(V("SELECT TCO_ORIGEN FROM MV_APLICACION WHERE NUMERO='00000011'"), QStringLiteral(" FCC"));
    EXPECT_EQ(V("SELECT LETRA_ORIGEN FROM MV_APLICACION WHERE NUMERO='00000011'"), QStringLiteral("   A"));
}

// Ignoring a failing line used to drop it after its sequence number was
// counted (the first line's failure took the difference off the list): the
// script stops instead, whatever the operator answers.
TEST_P(Fallos, LineaQueFallaConIgnorarDetieneElScript) {
    FormularioAsiento f = Formulario();
    f.TasaIVA = QStringLiteral("x");  // every line's number literal fails
    f.SqlTemp = QStringLiteral("previo");
    ActualizarDatos(f, Servicios(RespuestaIgnorar));
    EXPECT_TRUE(f.HuboError);
    EXPECT_EQ(f.SqlTemp, QStringLiteral("previo"));
    ASSERT_EQ(reportes_.size(), 1);
    EXPECT_EQ(reportes_[0].rutina, QStringLiteral("ACTUALIZAR DATOS"));
}

// An entry without a single line with account and amount used to flag the
// origin voucher and apply an amount of 0.
TEST_P(Fallos, AsientoSinLineasSeRechazaAntesDeEscribir) {
    FormularioAsiento f = Formulario();
    for (const char* c : {"1", "2", "12"}) f.SetCampo(QString::fromLatin1(c), QString());
    f.SetCampo(QStringLiteral("3"), QStringLiteral("5110"));  // an account without amount
    ActualizarDatos(f, Servicios());
    EXPECT_TRUE(f.HuboError);
    EXPECT_TRUE(f.SqlTemp.isEmpty());
    EXPECT_EQ(mensajes_, QStringList{QStringLiteral("Aviso al operador...|") + kMensajeSinLineas});
    EXPECT_EQ(V("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NCPE_%'"), QStringLiteral("0"));
}

// A change of state whose statement fails used to close the dialog as if it
// had worked.
TEST_P(Fallos, CambioDeEstadoFallidoSeInformaYNoCambiaNada) {
    apoyo::Ejecutar(QStringLiteral("ALTER TABLE MV_APLICACION RENAME TO MV_APLICACION_X"));
    DatosCambioEstado d = apoyo::CambioSembrado();
    QStringList avisos;
    EXPECT_FALSE(GrabarCambioEstado(Datos(), d, ItemsEstadoNuevo()[3], QStringLiteral("5"),
                                    [&](const QString& t, int, const QString& titulo) {
                                        avisos << titulo + QStringLiteral("|") + t;
                                        return 1;
                                    }));
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("KV - Aviso al Usuario|")));
    EXPECT_TRUE(avisos[0].endsWith(QStringLiteral("No se pudo cambiar el estado de la diferencia")));
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND ESTADO=0 AND IDMOTIVO IS NULL"),
              QStringLiteral("3"));
    EXPECT_EQ(V("SELECT ESTADO FROM MV_ASIENTOS WHERE TC='FCC'"), QStringLiteral("1"));
}

// Two users change the same difference: the second, who still sees the old
// state, gets a message and writes nothing over the first one's change.
TEST_P(Fallos, SegundoUsuarioQueCambiaElEstadoRecibeAvisoYNoPisa) {
    clsDatos otra;
    ConectarOtroUsuario(otra);
    ASSERT_TRUE(otra.Conectado()) << otra.UltimoErrorConexion().toStdString();

    auto datos = [](const QString& anterior) {
        DatosCambioEstado d;
        d.TC = QStringLiteral("NCPE");
        d.Suc = QStringLiteral("0001");
        d.Numero = QStringLiteral("00000010");
        d.letra = QStringLiteral("X");
        d.EstadoAnterior = anterior;
        d.Tc_Origen = QStringLiteral("FCC");
        d.Cpte_Origen = QStringLiteral("000200001234A");
        d.CabCuenta = QStringLiteral("2110");
        return d;
    };
    QStringList avisos;
    auto avisar = [&](const QString& t, int, const QString&) {
        avisos << t;
        return 1;
    };
    DatosCambioEstado primero = datos(QStringLiteral("0"));
    ASSERT_TRUE(GrabarCambioEstado(Datos(), primero, ItemsEstadoNuevo()[3], QStringLiteral("5"), avisar));
    DatosCambioEstado segundo = datos(QStringLiteral("0"));  // read before the first change
    EXPECT_FALSE(GrabarCambioEstado(otra, segundo, ItemsEstadoNuevo()[1], QString(), avisar));
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("Otro usuario cambió esta diferencia")));
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND ESTADO=3 AND IDMOTIVO='   5'"),
              QStringLiteral("3"));
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_APLICACION"), QStringLiteral("0"));
    // Once the list is reloaded the second user changes it normally.
    DatosCambioEstado tercero = datos(QStringLiteral("3"));
    EXPECT_TRUE(GrabarCambioEstado(otra, tercero, ItemsEstadoNuevo()[1], QString(), avisar));
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND ESTADO=1"), QStringLiteral("3"));
    otra.Desconectar();
}

// Both at the same moment: the first user's change is open (its rows
// locked) when the second one saves from another connection. The second
// waits for the first (PostgreSQL) or finds the database busy (SQLite), and
// either way gets a message and writes nothing.
TEST_P(Fallos, DosUsuariosALaVezElSegundoRecibeAviso) {
    Conexion& cn = Datos().ConexionActiva();
    cn.BeginTrans();
    ASSERT_TRUE(Datos().Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO=2 WHERE TC='NCPE'")));
    std::atomic<bool> termino{false};
    bool resultado = true;
    QStringList avisos;
    std::thread segundo([&] {
        clsDatos otra;
        ConectarOtroUsuario(otra);
        if (otra.Conectado()) {
            DatosCambioEstado d = apoyo::CambioSembrado();
            resultado = GrabarCambioEstado(otra, d, ItemsEstadoNuevo()[1], QString(),
                                           [&](const QString& t, int, const QString&) {
                                               avisos << t;
                                               return 1;
                                           });
            otra.Desconectar();
        } else {
            avisos << QStringLiteral("sin conexion: ") + otra.UltimoErrorConexion();
        }
        termino = true;
    });
    QThread::msleep(800);
    if (GetParam() == Motor::PostgreSQL) { EXPECT_FALSE(termino.load()); }  // waits on the locked rows
    cn.CommitTrans();
    segundo.join();
    EXPECT_FALSE(resultado);
    ASSERT_EQ(avisos.size(), 1) << avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(avisos[0].startsWith(QStringLiteral("sin conexion")));
    EXPECT_EQ(V("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND ESTADO=2"), QStringLiteral("3"));
    EXPECT_EQ(V("SELECT ESTADO FROM MV_ASIENTOS WHERE TC='FCC'"), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Motores, Fallos, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor{});

}  // namespace
