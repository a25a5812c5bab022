// The fixture of the mail tests, on each database engine: a company database
// with the schema, the logged-in user, a shared temporary folder (TMP) with
// the private work folder inside it, a settings file that trusts the loopback
// server's certificate, the operator's answers, and the mail log read back.
#pragma once

#include "frame/RegistraError.h"
#include "library/datos/clsDatos.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/ServidorSMTP.h"
#include "tests/support/soporte.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <gtest/gtest.h>

#include <memory>

namespace apoyo {

// A text literal with its apostrophes doubled; a null text is NULL.
QString Lit(const QString& t);

// The number of the invoice of PruebaCorreo::Factura.
inline const QString kIdFactura = QStringLiteral("000100000012A");

// The parts of a received message, decoded: content type and body.
QList<QPair<QByteArray, QByteArray>> Partes(const QByteArray& mime);

struct Aviso {
    QString texto, titulo;
    int estilo = 0;
};

class PruebaCorreo : public prueba::BaseProcesoCon<lumbra::Motor> {
protected:
    void SetUp() override;
    void TearDown() override;
    // What the fixture adds before each test, once the database, the folders,
    // the settings and the message boxes are in place (SetUp calls it unless
    // they failed).
    virtual void Preparar() {}

    // Rewrites the settings file (lumbra.conf) with these lines.
    void EscribirAjustes(const QStringList& lineas);
    void Ejecutar(const QString& sql);
    void EjecutarCon(const QString& sql, const QVariantList& valores);
    // Sets a configuration key (replacing the row it may have).
    void Config(const QString& clave, const QString& valor);
    // The company's sender account: the loopback server on its port, with a
    // login.
    void CuentaEmpresa(quint16 puerto, const QString& clave = QStringLiteral("secreto"));
    // An SMTP server on loopback that takes a login, as the company's sender
    // account.
    std::unique_ptr<prueba::ServidorSMTP> ServidorDeLaEmpresa();
    // The rows of the mail log, column names upper-cased, Null as "<null>".
    QList<QMap<QString, QString>> FilasLog();
    // The program's folder (RutaPrograma), carpeta + "prog/", made, with this
    // machine's workstation section, and the report object printing on the
    // report engine with the program's forms (reports/); returns the folder.
    QString ProgramaConFormularios();
    // A file of the shared temporary folder (folders made as needed).
    QString Archivo(const QString& nombre, const QByteArray& contenido);
    // A mail template (MA_EMAIL) for the types of `activador`: sender
    // "ventas", recipient plantilla@x.com, subject "Su comprobante".
    void Plantilla(const QString& activador, bool sinConfirmacion,
                   const QString& mensaje = QStringLiteral("<p>Adjuntamos su comprobante</p>"));
    // A contact of the account with the marks of the vouchers it takes.
    void Contacto(const QString& cuenta, const QString& email, bool pgcb, bool ot, bool oc);
    // An invoice A, kIdFactura, of customer C1 with one line; its mail
    // prints it with the standard form FC-A.
    void Factura(const QString& importe = QStringLiteral("1234.56"));
    // A sales voucher of type `tc` (as stored, right-aligned) with one line
    // of that amount; branch, number and letter taken from `id`.
    void Comprobante(const QString& tc, const QString& id, const QString& importe,
                     const QString& cuenta = QStringLiteral("C1"), const QString& nombre = QStringLiteral("Alfa SA"),
                     const QString& linea = QStringLiteral("Rodamiento 6205"));

    QList<Aviso> avisos;
    int respuesta = lumbra::RespuestaAbortar;  // the answer to Abort/Retry/Ignore
    QList<int> respuestas;                     // answered first, in turn, before `respuesta`
    QString carpeta;                           // the shared temporary folder (TMP), ends in "/"
    QString privada;                           // the private work folder, carpeta + "privada/"
    QString conf;                              // the settings file

private:
    QByteArray guardado_[4];
    lumbra::FuncionMensaje mensajeAnterior_;
};

}  // namespace apoyo
