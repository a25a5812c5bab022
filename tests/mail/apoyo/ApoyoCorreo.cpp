/*
 * Helpers and the PruebaCorreo fixture for the mail tests. SetUp connects the database with the
 * schema for the engine under test, makes a unique folder, saves and overrides four environment
 * variables, writes the settings file and swaps in a message function that records every box and
 * answers from `respuestas` and `respuesta`. TearDown puts back the message function and the
 * variables and reloads the settings. The data helpers insert rows through Ejecutar or
 * EjecutarCon, which stop the helper with the first connection error when a statement fails.
 * Partes turns raw MIME text back into (type, body) pairs.
 */
#include "tests/mail/apoyo/ApoyoCorreo.h"

#include "db/Esquema.h"
#include "frame/ConectarBase.h"
#include "library/base/Ajustes.h"
#include "library/base/ArchivoTexto.h"
#include "library/reporte/clsReporte.h"
#include "tests/support/BaseConEsquema.h"
#include "tests/support/ServidorSMTP.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

using namespace lumbra;

namespace apoyo {

namespace {
// These names are in the same order as the entries of guardado_, and the fixed count 4 in SetUp
// and TearDown matches them.
const char* const kVariables[] = {"TEMP", "TMP", "LUMBRA_CARPETA_TRABAJO", "LUMBRA_CONFIG"};
}

// "O'Brien" becomes 'O''Brien'; a null text gives NULL without quotes, while an empty one gives
// ''.
QString Lit(const QString& t) {
    if (t.isNull()) return QStringLiteral("NULL");
    QString r = t;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// Works line by line. A boundary line ("--…") closes the current part. Headers are read until a
// blank line, which starts the body only when a non-multipart Content-Type has been seen. Parts
// without a type are dropped.
QList<QPair<QByteArray, QByteArray>> Partes(const QByteArray& mime) {
    QList<QPair<QByteArray, QByteArray>> r;
    const QList<QByteArray> bloques = mime.split('\n');
    QByteArray tipo, cuerpo;
    bool enCuerpo = false, base64 = false;
    auto cerrar = [&] {
        // Base64 bodies are decoded only when the part is closed, once all their lines have been
        // joined.
        if (!tipo.isEmpty()) r.append({tipo, base64 ? QByteArray::fromBase64(cuerpo) : cuerpo});
        tipo.clear();
        cuerpo.clear();
        enCuerpo = base64 = false;
    };
    // `l` is a copy so that it can be trimmed; this also strips blanks at the ends of body lines.
    for (QByteArray l : bloques) {
        l = l.trimmed();
        if (l.startsWith("--")) {
            cerrar();
            continue;
        }
        if (!enCuerpo) {
            if (l.startsWith("Content-Type:"))
                tipo = l.mid(13).trimmed();
            else if (l.startsWith("Content-Transfer-Encoding: base64"))
                base64 = true;
            else if (l.startsWith("Content-ID:"))
                tipo += " " + l;
            else if (l.isEmpty() && !tipo.isEmpty() && !tipo.startsWith("multipart"))
                enCuerpo = true;
            continue;
        }
        // Base64 lines are joined with nothing between them; text lines each get a newline,
        // including the last.
        cuerpo += l + (base64 ? "" : "\n");
    }
    cerrar();
    return r;
}

void PruebaCorreo::SetUp() {
    clsDatos& d = Datos();
    // Disconnects first so that the engine of this test gets a fresh connection.
    if (d.Conectado()) d.Desconectar();
    prueba::ConectarBaseConEsquema(d, GetParam());
    if (HasFatalFailure()) return;
    UsuarioLogeado = QStringLiteral("juan");
    // A UUID folder keeps each test's files apart from every other test's.
    carpeta = prueba::CarpetaTemporalPrueba() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128) +
              QLatin1Char('/');
    privada = carpeta + QStringLiteral("privada/");
    QDir().mkpath(carpeta);
    // A variable that is not set is saved as a null array, which TearDown uses to unset it again.
    for (int i = 0; i < 4; ++i) guardado_[i] = qgetenv(kVariables[i]);
    qputenv("TEMP", "x");
    qputenv("TMP", carpeta.toLocal8Bit());
    qputenv("LUMBRA_CARPETA_TRABAJO", privada.toLocal8Bit());
    conf = carpeta + QStringLiteral("lumbra.conf");
    qputenv("LUMBRA_CONFIG", conf.toLocal8Bit());
    // The automatic sender's password, and the loopback server's certificate
    // trusted.
    EscribirAjustes({QStringLiteral("[CorreoAutomatico]"), QStringLiteral("Password=clave12345"),
                     QStringLiteral("[Correo]"),
                     QStringLiteral("ArchivoCA=") + prueba::ServidorSMTP::ArchivoCertificado()});
    // Every box is recorded. An Abort/Retry/Ignore box (style & 0xF) takes the queued `respuestas`
    // in turn, then `respuesta`; every other box is answered Accept.
    mensajeAnterior_ = EstablecerFuncionMensaje([this](const QString& t, int estilo, const QString& titulo) {
        avisos.append({t, titulo, estilo});
        if ((estilo & 0xF) == EstiloAbortarReintentarIgnorar)
            return respuestas.isEmpty() ? respuesta : respuestas.takeFirst();
        return RespuestaAceptar;
    });
    // Preparar runs only when nothing above failed fatally.
    if (HasFatalFailure()) return;
    Preparar();
}

QString PruebaCorreo::ProgramaConFormularios() {
    lumbra::SeccionEquipo = lumbra::ArmarSeccionEquipo();
    lumbra::RutaPrograma = carpeta + QStringLiteral("prog/");
    QDir().mkpath(lumbra::RutaPrograma);
    lumbra::reporte::clsReporte& r = lumbra::reporte::Reporte();
    // The report object is reset and given no engine before its forms folder is set to the
    // sources' reports folder.
    r.Reiniciar();
    r.EstablecerMotor(nullptr);
    r.Ruta = prueba::CarpetaFuentes() + QStringLiteral("/reports/");
    return lumbra::RutaPrograma;
}

void PruebaCorreo::TearDown() {
    // The previous message function goes back first, then the variables, so the settings reload
    // reads the real environment.
    EstablecerFuncionMensaje(mensajeAnterior_);
    for (int i = 0; i < 4; ++i)
        if (guardado_[i].isNull())
            qunsetenv(kVariables[i]);
        else
            qputenv(kVariables[i], guardado_[i]);
    lumbra::Ajustes::Recargar();
    if (Datos().Conectado()) Datos().Desconectar();
}

void PruebaCorreo::EscribirAjustes(const QStringList& lineas) {
    EscribirArchivoTexto(conf, lineas);
    // The settings are reloaded so the new lines take effect at once.
    lumbra::Ajustes::Recargar();
}

void PruebaCorreo::Ejecutar(const QString& sql) {
    clsDatos& d = Datos();
    const bool ok = d.Ejecutar(sql);
    QString error;
    // Only the first connection error is reported with the failed statement.
    if (!ok && !d.ConexionActiva().Errors().isEmpty()) error = d.ConexionActiva().Errors().at(0).Descripcion;
    // This ASSERT stops only this helper; the test that called it goes on.
    ASSERT_TRUE(ok) << sql.toStdString() << ": " << error.toStdString();
}

void PruebaCorreo::Config(const QString& clave, const QString& valor) {
    // Delete then insert, so a key occurs at most once however often it is set.
    Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + Lit(clave));
    Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (") + Lit(clave) + QLatin1Char(',') +
             Lit(valor) + QLatin1Char(')'));
}

void PruebaCorreo::CuentaEmpresa(quint16 puerto, const QString& clave) {
    Config(QStringLiteral("email_server"), QStringLiteral("Otro"));
    Config(QStringLiteral("email_usuario"), QStringLiteral("u@x.com"));
    Config(QStringLiteral("email_password"), clave);
    Config(QStringLiteral("email_nombre"), QStringLiteral("Lumbra"));
    // The "Otro" server type sends through the host and port given here.
    Config(QStringLiteral("eMail_OtroServer"), QStringLiteral("127.0.0.1"));
    Config(QStringLiteral("email_puerto"), QString::number(puerto));
}

std::unique_ptr<prueba::ServidorSMTP> PruebaCorreo::ServidorDeLaEmpresa() {
    // The caller owns the server through the returned pointer, so it stays up for as long as the
    // test holds it.
    auto srv = std::make_unique<prueba::ServidorSMTP>(prueba::ConLogin());
    CuentaEmpresa(srv->Puerto());
    return srv;
}

QList<QMap<QString, QString>> PruebaCorreo::FilasLog() {
    QList<QMap<QString, QString>> r;
    RecordsetPtr rs = Datos().AbrirRecordset(QStringLiteral("select * from V_MA_EMAILMOV order by ID"));
    while (!rs->Eof()) {
        QMap<QString, QString> f;
        for (int i = 0; i < rs->FieldCount(); ++i)
            f[rs->NombreCampo(i).toUpper()] =
                rs->ValorCampo(i).isNull() ? QStringLiteral("<null>") : rs->ValorCampo(i).toString();
        r.append(f);
        rs->MoveNext();
    }
    return r;
}

QString PruebaCorreo::Archivo(const QString& nombre, const QByteArray& contenido) {
    QDir().mkpath(QFileInfo(carpeta + nombre).absolutePath());
    QFile f(carpeta + nombre);
    // A failed open is a non-fatal expectation; the path is returned either way.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << nombre.toStdString();
    f.write(contenido);
    return carpeta + nombre;
}

void PruebaCorreo::Plantilla(const QString& activador, bool sinConfirmacion, const QString& mensaje) {
    Ejecutar(
        QStringLiteral(
            "INSERT INTO MA_EMAIL (EVENTO, codigoactivador, baja, SinConfirmacion, De, Para, Asunto, Mensaje) VALUES (") +
        Lit(activador) + QLatin1Char(',') + Lit(activador) + QStringLiteral(",0,") +
        (sinConfirmacion ? QStringLiteral("1") : QStringLiteral("0")) +
        QStringLiteral(",'ventas','plantilla@x.com','Su comprobante',") + Lit(mensaje) + QLatin1Char(')'));
}

void PruebaCorreo::Contacto(const QString& cuenta, const QString& email, bool pgcb, bool ot, bool oc) {
    auto b = [](bool x) { return x ? QStringLiteral("1") : QStringLiteral("0"); };
    Ejecutar(QStringLiteral("INSERT INTO MA_CONTACTOS (CuentaRel, email, MAILPGCB, MAILOT, MAILOC) VALUES (") +
             Lit(cuenta) + QLatin1Char(',') + Lit(email) + QLatin1Char(',') + b(pgcb) + QLatin1Char(',') + b(ot) +
             QLatin1Char(',') + b(oc) + QLatin1Char(')'));
}

// "  FC" is the type right-aligned to four characters, as it is stored.
void PruebaCorreo::Factura(const QString& importe) { Comprobante(QStringLiteral("  FC"), kIdFactura, importe); }

void PruebaCorreo::Comprobante(const QString& tc, const QString& id, const QString& importe, const QString& cuenta,
                               const QString& nombre, const QString& linea) {
    // Bound values: a name or a line may hold any character.
    EjecutarCon(
        QStringLiteral(
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, IMPORTE, MONEDA, "
            "CUENTA, NOMBRE) VALUES (?, ?, 0, ?, ?, ?, '20/03/2026', ") +
            importe + QStringLiteral(", '   1', ?, ?)"),
        {tc, id, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), cuenta, nombre});
    // The one line carries the same amount as IMPORTE, IMPORTE_S_IVA and TOTAL, with VAT rate 21.
    EjecutarCon(
        QStringLiteral(
            "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, IDUNIDAD, CANTIDAD, "
            "IMPORTE, IMPORTE_S_IVA, TOTAL, ALICIVA) VALUES (?, ?, 0, 'R-100', ?, '  UN', 1, ") +
            importe + QLatin1Char(',') + importe + QLatin1Char(',') + importe + QStringLiteral(", 21)"),
        {tc, id, linea});
}

void PruebaCorreo::EjecutarCon(const QString& sql, const QVariantList& valores) {
    clsDatos& d = Datos();
    const bool ok = d.EjecutarParametros(sql, valores);
    QString error;
    if (!ok && !d.ConexionActiva().Errors().isEmpty()) error = d.ConexionActiva().Errors().at(0).Descripcion;
    ASSERT_TRUE(ok) << sql.toStdString() << ": " << error.toStdString();
}

}  // namespace apoyo
