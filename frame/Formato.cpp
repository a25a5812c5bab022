/*
 * Turns amounts, minutes, yes/no words, dates and paths into the texts the whole system shows.
 * Amount routines share DecimalesMoneda, which resolves a decimals code against the configured
 * CantidadDecimales and the locale. FmtHoras reads its separator from the configuration table on
 * every call.
 */
#include "frame/Formato.h"

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/Interno.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace lumbra {

using namespace interno;

// The order of tests matters. For example, a configured "-2" first becomes -2, is not 0, and then
// maps to 0 decimals. A configured "" gives Val 0 and so the locale's digits. Any other negative,
// -3 included, raises.
int DecimalesMoneda(int decimales) {
    int n = decimales;
    if (decimales == -1) n = CInt(Val(ConfiguracionGlobal.CantidadDecimales));
    if (n == 0) n = Regional().DigitosMoneda;
    if (n == -2) n = 0;
    if (n < 0) LanzarErrorRuntime(redaccion::ArgumentoNoValido);
    return n;
}

namespace {
// An amount rounded to n decimals (n resolved), a half to the even digit.
Moneda Redondeado(const Moneda& importe, int n) { return n < 4 ? importe.Redondear(n) : importe; }
}  // namespace

Moneda RedondearImporte(const Moneda& importe, int decimales) {
    return Redondeado(importe, DecimalesMoneda(decimales));
}

QString FmtMoneda(const QString& importe, int decimales, bool separadorMiles) {
    // Code -3 must return before DecimalesMoneda, which would raise on it.
    if (decimales == -3) return importe;
    const int n = DecimalesMoneda(decimales);
    const Moneda valor = Redondeado(Utilidades().ValorMoneda(importe), n);
    // Without grouping the pattern "0." and n zeros is the amount with n
    // decimals, written directly (the bulk reads format every invoice).
    if (!separadorMiles) return valor.TextoDecimales(n);
    // With n = 2 the pattern is "###,###,###,###0.00".
    const QString patron = QStringLiteral("###,###,###,###0.") + QString(n, QLatin1Char('0'));
    QString texto = FormatearNumero(valor, patron);
    // With n = 0 the pattern ends in "0.", which can leave a trailing separator; it is cut off
    // here.
    if (n == 0 && (texto.endsWith(QLatin1Char('.')) || texto.endsWith(QLatin1Char(',')))) texto.chop(1);
    return texto;
}

namespace {
// Minutes as a number: a Null counts as 0; a text must be a number.
double Minutos(const QVariant& minutos) {
    if (!minutos.isValid() || minutos.isNull()) return 0;
    if (minutos.typeId() == QMetaType::QString) {
        const QString t = minutos.toString();
        if (!EsNumerico(t)) ErrorTipos();
        return ValorMoneda(t).ToDouble();
    }
    bool ok = false;
    const double v = minutos.toDouble(&ok);
    if (!ok) ErrorTipos();
    return v;
}
}  // namespace

QString FmtHoras(const QVariant& minutos, qint32& horas, qint32& resto, bool forzarDosPuntos) {
    // A blank separator, whether from the configuration or from a missing key (" "), falls back to
    // ":".
    QString separador = Cfg(QStringLiteral("SeparadorHora"));
    if (forzarDosPuntos) separador = QStringLiteral(":");
    if (Recortar(separador).isEmpty()) separador = QStringLiteral(":");
    const double m = Minutos(minutos);
    if (separador != QLatin1String(".")) {
        // Minutes are rounded by CLng and split, e.g. 125 gives horas 2, resto 5, "02:05".
        const qint32 total = CLng(m);
        horas = total / 60;
        resto = total % 60;
        return FormatearNumero(double(horas), QStringLiteral("#####00")) + separador +
               FormatearNumero(double(resto), QStringLiteral("#####00"));
    }
    // Decimal-hours form: 90 minutes give 1.5, written "1.50" with any comma turned into a point.
    // In this branch horas and resto are left unchanged.
    QString texto = FormatearNumero(m / 60.0, QStringLiteral("#####.00"));
    return Utilidades().Reemplazar(texto, QStringLiteral(","), QStringLiteral("."));
}

QString FmtHoras(const QVariant& minutos, bool forzarDosPuntos) {
    qint32 h = 0, r = 0;
    return FmtHoras(minutos, h, r, forzarDosPuntos);
}

// The text is upper-cased but not trimmed. With porDefecto true anything outside the false words
// is true, so "" is true; with false only the listed true words count.
bool ValorLogico(const QString& texto, bool porDefecto) {
    const QString t = texto.toUpper();
    if (porDefecto) {
        return !(t == QLatin1String("FALSE") || t == QLatin1String("FALSO") || t == QLatin1String("0") ||
                 t == QLatin1String("NO") || t == QLatin1String("N"));
    }
    return t == QLatin1String("TRUE") || t == QLatin1String("VERDADERO") || t == QLatin1String("1") ||
           t == QLatin1String("SI") || t == QLatin1String("S");
}

QString FormatoFechaHora() { return QStringLiteral("dd/mm/yy hh:mm"); }
QString FormatoFecha() { return QStringLiteral("dd/mm/yy"); }
QString FormatoHora() { return QStringLiteral("hh:mm"); }

QString FormatearFechaHora(const QDateTime& momento, const QString& patron) { return FormatearFecha(momento, patron); }

// Separator search ignores case. For example, "a; b ;c" at position 2 gives "b". In "a;;c"
// position 2 is the empty element "".
QString ExtraerElemento(const QString& texto, qint32 posicion, const QString& separador) {
    if (posicion < 1 || separador.isEmpty()) return QString();
    QString resto = Recortar(texto);
    qint32 numero = 1;
    while (!resto.isEmpty()) {
        const qsizetype p = resto.indexOf(separador, 0, Qt::CaseInsensitive);
        if (p < 0) return numero == posicion ? Recortar(resto) : QString();
        if (numero == posicion) return Recortar(resto.left(p));
        resto = Recortar(resto.mid(p + separador.size()));
        ++numero;
    }
    return QString();
}

bool ContieneApostrofe(const QString& texto) { return texto.contains(QLatin1Char('\'')); }

bool ExisteArchivo(const QString& ruta) {
    try {
        // A folder is not a file. Existence here means the file really opens for reading.
        if (ruta.isEmpty() || QFileInfo(ruta).isDir()) return false;
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) return false;
        f.close();
        return true;
    } catch (...) { return false; }
}

// Length 3 or more guarantees at(1) exists. "carpeta" means no "." at all or one only at index 0.
// For example, "datos" gives the program folder plus "datos" with a separator, while "C:\x.txt"
// comes back as is.
QString RutaCompleta(const QString& ruta) {
    if (ruta.size() < 3) return QString();
    clsUtilidades& u = Utilidades();
    const bool absoluta =
        ruta.startsWith(QLatin1String("\\\\")) || ruta.at(1) == QLatin1Char(':') || ruta.startsWith(QLatin1Char('/'));
    const qsizetype punto = ruta.indexOf(QLatin1Char('.'));
    const bool carpeta = punto <= 0;
    const QString programa = u.ConBarra(QCoreApplication::applicationDirPath());
    if (carpeta) return absoluta ? u.ConBarra(ruta) : u.ConBarra(programa + ruta);
    return absoluta ? ruta : programa + ruta;
}

}  // namespace lumbra
