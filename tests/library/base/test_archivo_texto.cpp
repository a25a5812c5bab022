#include "library/base/ArchivoPrivado.h"
#include "library/base/ArchivoTexto.h"
#include "tests/support/BaseProceso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace lumbra;

namespace {

QByteArray Contenido(const QString& ruta) {
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    return f.readAll();
}

TEST(Windows1252, CodificaUnByteConCaracteresDelCodigo) {
    const std::pair<QString, QByteArray> casos[] = {
        {QStringLiteral("abc"), QByteArray("abc")},
        {QString::fromUtf8("áéíóúñÑü¿¡"), QByteArray("\xE1\xE9\xED\xF3\xFA\xF1\xD1\xFC\xBF\xA1")},
        {QString::fromUtf8("€ “x” – …"), QByteArray("\x80 \x93x\x94 \x96 \x85")},
        {QString::fromUtf8("Œœ™ƒ"), QByteArray("\x8C\x9C\x99\x83")},
        {QString::fromUtf8("日本"), QByteArray("??")},
        {QString::fromUtf8("😀"), QByteArray("?")},   // one code point, one byte
        {QString(QChar(0x81)), QByteArray("\x81")},  // unassigned byte stands for itself
    };
    for (const auto& [t, b] : casos) { EXPECT_EQ(CodificarWindows1252(t), b) << t.toStdString(); }
    // every byte decodes and encodes back to itself
    QByteArray todos;
    for (int i = 0; i < 256; ++i) todos.append(char(i));
    EXPECT_EQ(CodificarWindows1252(DecodificarWindows1252(todos)), todos);
    EXPECT_EQ(DecodificarWindows1252(QByteArray("\x80\xE1")), QString::fromUtf8("€á"));
}

class Archivos : public prueba::BaseProceso {
protected:
    QTemporaryDir dir;
    QString Ruta(const char* n) { return dir.filePath(QString::fromLatin1(n)); }
};

TEST_F(Archivos, EscribeLineasConCrLfByteAByte) {
    const QString r = Ruta("pagina.htm");
    ArchivoTexto a;
    ASSERT_TRUE(a.Abrir(r, ArchivoTexto::Modo::Salida));
    EXPECT_TRUE(a.EscribirLinea(QString::fromUtf8("<TD>Año €</TD>")));
    EXPECT_TRUE(a.EscribirLinea());
    EXPECT_TRUE(a.Escribir(QStringLiteral("sin fin")));
    // the file stays open between writes
    EXPECT_TRUE(a.Abierto());
    EXPECT_TRUE(a.Cerrar());
    EXPECT_FALSE(a.Abierto());
    EXPECT_EQ(Contenido(r), QByteArray("<TD>A\xF1o \x80</TD>\r\n\r\nsin fin"));
}

TEST_F(Archivos, SalidaVaciaYAgregarAnade) {
    const QString r = Ruta("log.txt");
    ASSERT_TRUE(EscribirArchivoTexto(r, {QStringLiteral("uno"), QStringLiteral("dos")}));
    EXPECT_EQ(Contenido(r), QByteArray("uno\r\ndos\r\n"));
    {
        ArchivoTexto a(r, ArchivoTexto::Modo::Agregar);
        EXPECT_TRUE(a.EscribirLinea(QStringLiteral("tres")));
    }  // closed by the destructor
    EXPECT_EQ(Contenido(r), QByteArray("uno\r\ndos\r\ntres\r\n"));
    {
        ArchivoTexto a(r, ArchivoTexto::Modo::Salida);
        EXPECT_TRUE(a.EscribirLinea(QStringLiteral("nuevo")));
    }
    EXPECT_EQ(Contenido(r), QByteArray("nuevo\r\n"));
    // reader
    bool ok = false;
    EXPECT_EQ(LeerLineasArchivo(r, &ok), QStringList{QStringLiteral("nuevo")});
    EXPECT_TRUE(ok);
    QFile f(r);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a\xF1o\r\nb\nc\r");
    f.close();
    EXPECT_EQ(LeerLineasArchivo(r), (QStringList{QString::fromUtf8("año"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(LeerArchivoTexto(r), QString::fromUtf8("año\r\nb\nc\r"));
}

TEST_F(Archivos, InformaFallos) {
    ArchivoTexto a;
    // a folder that does not exist
    EXPECT_FALSE(a.Abrir(Ruta("no/existe/x.txt")));
    EXPECT_FALSE(a.UltimoError().isEmpty());
    EXPECT_FALSE(a.EscribirLinea(QStringLiteral("x")));
    // writing after closing fails; the file is not reopened behind the caller
    const QString r = Ruta("cerrado.txt");
    ASSERT_TRUE(a.Abrir(r));
    EXPECT_TRUE(a.EscribirLinea(QStringLiteral("1")));
    EXPECT_TRUE(a.Cerrar());
    EXPECT_FALSE(a.EscribirLinea(QStringLiteral("2")));
    EXPECT_EQ(Contenido(r), QByteArray("1\r\n"));
    // a full device: the failure shows on write or close, never as success
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        ArchivoTexto lleno;
        ASSERT_TRUE(lleno.Abrir(QStringLiteral("/dev/full")));
        bool bien = lleno.EscribirLinea(QString(70000, QLatin1Char('x')));
        bien = lleno.Cerrar() && bien;
        EXPECT_FALSE(bien);
        EXPECT_FALSE(lleno.UltimoError().isEmpty());
    }
    bool ok = true;
    LeerArchivoTexto(Ruta("falta.txt"), &ok);
    EXPECT_FALSE(ok);
    QString error;
    EXPECT_FALSE(EscribirArchivoTexto(Ruta("no/hay/y.txt"), {QStringLiteral("z")}, &error));
    EXPECT_FALSE(error.isEmpty());
}

// A finished file takes the target's name in one step: the file there is
// replaced, and a rename that cannot be made leaves it as it was.
TEST_F(Archivos, ReemplazarArchivoNoBorraElDestinoAntes) {
    const QString destino = Ruta("libro.xlsx");
    const QString temporal = Ruta("libro.xlsx.tmp");
    ASSERT_TRUE(EscribirArchivoTexto(destino, {QStringLiteral("viejo")}));
    ASSERT_TRUE(EscribirArchivoTexto(temporal, {QStringLiteral("nuevo")}));
    QString error;
    EXPECT_TRUE(ReemplazarArchivo(temporal, destino, &error)) << error.toStdString();
    EXPECT_EQ(Contenido(destino), QByteArray("nuevo\r\n"));
    EXPECT_FALSE(QFile::exists(temporal));
    // no temporary file: the target stays, and the failure says why
    EXPECT_FALSE(ReemplazarArchivo(temporal, destino, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Contenido(destino), QByteArray("nuevo\r\n"));
    // a folder in the target's place is not removed
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("carpeta/dentro")));
    ASSERT_TRUE(EscribirArchivoTexto(temporal, {QStringLiteral("otro")}));
    EXPECT_FALSE(ReemplazarArchivo(temporal, Ruta("carpeta"), &error));
    EXPECT_TRUE(QFileInfo(Ruta("carpeta/dentro")).isDir());
}

}  // namespace
