/*
 * Builds what the window frame shows, without touching any widget: the status-bar texts and the
 * skin chosen for this user and database. ArmaTextosBarraEstado reads the company connection, the
 * shared Caja and the application version, and it may change Caja and insert a cash-box row. Each
 * of its steps runs under PasoSilencioso, so a failing step leaves its text empty. LeerNumeroSkin
 * reads a number from the INI file, and SkinDeNumero turns that number into the skin's files and
 * name.
 */
#include "frame/BarraEstado.h"

#include "frame/ConectarBase.h"
#include "frame/Interno.h"
#include "frame/RegistraError.h"
#include "library/base/Regional.h"
#include "library/base/clsIni.h"
#include "library/base/clsSistema.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"

#include <QCoreApplication>
#include <QStringList>

namespace lumbra {

using namespace interno;

// Each part is parsed as an integer and printed back, so spaces and leading zeros drop,
// non-numeric or missing parts become 0, and parts after the third are ignored. For example,
// "1.02" gives "V.1.2.0".
QString TextoVersion(const QString& version) {
    const QStringList partes = version.split(QLatin1Char('.'));
    auto parte = [&](int i) { return QString::number(partes.value(i).trimmed().toLongLong()); };
    return QStringLiteral("V.") + parte(0) + QLatin1Char('.') + parte(1) + QLatin1Char('.') + parte(2);
}

TextosBarraEstado ArmaTextosBarraEstado() {
    clsDatos& d = Datos();
    TextosBarraEstado t;
    PasoSilencioso([&] {
        t.Server = QStringLiteral("Srv: ") + d.Servidor;
        t.Usuario = QStringLiteral("Uid: ") + d.Usuario;
        t.BaseDeDatos = QStringLiteral("Db: ") + d.BaseDeDatos;
    });
    PasoSilencioso([&] {
        // Writes "1" back into the shared Caja, so callers see it too. Only an empty text counts
        // as blank here, not one made of spaces.
        if (Caja.isEmpty()) Caja = QStringLiteral("1");
    });
    PasoSilencioso([&] {
        // When the administration copy has no description, a row is inserted: the code is Caja
        // passed through FormatoCodigo with 4, and the description is "CAJA " plus Caja. For
        // example, Caja "1" gets "CAJA 1".
        const QString descripcion = d.BuscarValor(QStringLiteral("@Admin_V_TA_Cajas"), Caja,
                                                  QStringLiteral("Descripcion"), QStringLiteral("IdCajas"), 8);
        if (Recortar(descripcion).isEmpty()) {
            d.Ejecutar(QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('") +
                       Apostrofes(Utilidades().FormatoCodigo(Recortar(Caja), 4)) + QStringLiteral("','CAJA ") +
                       Apostrofes(Caja) + QStringLiteral("')"));
        }
    });
    PasoSilencioso([&] {
        QString descripcion;
        // The nested step lets a failed lookup still produce t.Caja, as the box followed by a
        // space.
        PasoSilencioso([&] {
            descripcion = d.BuscarValor(QStringLiteral("V_TA_Cajas"), Caja, QStringLiteral("Descripcion"),
                                        QStringLiteral("IdCajas"), 8);
        });
        t.Caja = Caja + QLatin1Char(' ') + descripcion;
    });
    PasoSilencioso([&] { t.Version = TextoVersion(QCoreApplication::applicationVersion()); });
    return t;
}

int LeerNumeroSkin() {
    // Both names are upper-cased before joining. For example, user "ana" and database "Ventas"
    // give the section "ANA_VENTASStyles".
    const QString seccion = Sistema().NombreUsuario().toUpper() + QLatin1Char('_') + Datos().BaseDeDatos.toUpper() +
                            QStringLiteral("Styles");
    const QString valor =
        Ini().LeerIni(QStringLiteral("qm471zx.ini"), seccion, QStringLiteral("Styles"), QStringLiteral("4"));
    // A missing key reads "4". The text goes through Val, then CInt.
    return CInt(Val(valor));
}

Skin SkinDeNumero(int numero) {
    // Numbers 1 to 4 each pick a fixed skin, and only 4 comes with an INI name. Any other number,
    // including 0, gets Office2007.
    switch (numero) {
        case 1: return {QStringLiteral("Styles/Vista.cjstyles"), QString(), QStringLiteral("Vista")};
        case 2: return {QStringLiteral("Styles/WinXP.Luna.cjstyles"), QString(), QStringLiteral("WinXP.Luna")};
        case 3: return {QStringLiteral("Styles/WinXP.Royale.cjstyles"), QString(), QStringLiteral("WinXP.Royale")};
        case 4: return {QStringLiteral("Styles/iTunes"), QStringLiteral("Normalitunes.ini"), QStringLiteral("iTunes")};
        default: return {QStringLiteral("Styles/Office2007.cjstyles"), QString(), QStringLiteral("Office2007")};
    }
}

}  // namespace lumbra
