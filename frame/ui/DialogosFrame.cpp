/*
 * Installs the suite's message function and the data library's error reporter. The message
 * function shows a Qt message box when a QApplication is running, and otherwise hands the text to
 * MensajeSinOperador. The box turns the suite's style number into an icon and a button set, gives
 * the buttons Spanish labels, and returns the click as a suite response. Errors reported by the
 * data library go to RegistraError.
 */
#include "frame/RegistraError.h"
#include "frame/ui/MarcoVentana.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace lumbra {

namespace {

// A message box in the suite's style numbers: buttons in the low bits, the
// icon above; the answer in the suite's numbers.
int CajaMensaje(const QString& texto, int estilo, const QString& titulo) {
    // The parent is the active window, which may be none; exec makes the box modal either way.
    QMessageBox caja(QApplication::activeWindow());
    QString t = texto;
    // CRLF is replaced before lone CR, so "\r\n" does not become two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    caja.setText(t);
    caja.setWindowTitle(titulo);
    // The icon comes from bits 4 to 6 and the buttons from the low four bits. For example, style
    // 36 is 32 + 4, which gives a question icon with Yes and No.
    switch (estilo & 0x70) {
        case 16: caja.setIcon(QMessageBox::Critical); break;
        case 32: caja.setIcon(QMessageBox::Question); break;
        case 48: caja.setIcon(QMessageBox::Warning); break;
        case 64: caja.setIcon(QMessageBox::Information); break;
        default: caja.setIcon(QMessageBox::NoIcon); break;
    }
    using B = QMessageBox::StandardButton;
    QMessageBox::StandardButtons botones;
    switch (estilo & 0x0F) {
        case 1: botones = B::Ok | B::Cancel; break;
        case 2: botones = B::Abort | B::Retry | B::Ignore; break;
        case 3: botones = B::Yes | B::No | B::Cancel; break;
        case 4: botones = B::Yes | B::No; break;
        case 5: botones = B::Retry | B::Cancel; break;
        default: botones = B::Ok; break;
    }
    caja.setStandardButtons(botones);
    // Only buttons present in the set are relabelled, because button() returns null for the
    // others.
    if (caja.button(B::Abort)) caja.button(B::Abort)->setText(QStringLiteral("&Abortar"));
    if (caja.button(B::Retry)) caja.button(B::Retry)->setText(QStringLiteral("&Reintentar"));
    if (caja.button(B::Ignore)) caja.button(B::Ignore)->setText(QStringLiteral("&Ignorar"));
    if (caja.button(B::Ok)) caja.button(B::Ok)->setText(QStringLiteral("Aceptar"));
    if (caja.button(B::Cancel)) caja.button(B::Cancel)->setText(QStringLiteral("Cancelar"));
    if (caja.button(B::Yes)) caja.button(B::Yes)->setText(QStringLiteral("&S\u00ed"));
    if (caja.button(B::No)) caja.button(B::No)->setText(QStringLiteral("&No"));
    caja.exec();
    // Any end of the dialog that does not map to a standard button falls to the default case.
    switch (caja.standardButton(caja.clickedButton())) {
        case B::Ok: return RespuestaAceptar;
        case B::Cancel: return RespuestaCancelar;
        case B::Abort: return RespuestaAbortar;
        case B::Retry: return RespuestaReintentar;
        case B::Ignore: return RespuestaIgnorar;
        case B::Yes: return RespuestaSi;
        case B::No: return RespuestaNo;
        default:
            // Closed with the title-bar button: the button that leaves.
            if (botones & B::Cancel) return RespuestaCancelar;
            if (botones & B::Abort) return RespuestaAbortar;
            if (botones & B::No) return RespuestaNo;
            return RespuestaAceptar;
    }
}

}  // namespace

void InstalarDialogosFrame() {
    EstablecerFuncionMensaje([](const QString& texto, int estilo, const QString& titulo) {
        // Without a QApplication no widget can be created, so the text goes to MensajeSinOperador
        // with the same arguments.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return MensajeSinOperador(texto, estilo, titulo);
        return CajaMensaje(texto, estilo, titulo);
    });
    // The data library's reporter is the system's one reporter too: the
    // operator sees the error and answers, and KVERR.LOG gets its line.
    clsDatos::SetManejadorError([](const ErrorLibreria& error, int botones, const QString& rutina) {
        // The library's error, button choice and routine name are passed on unchanged, and
        // RegistraError's answer goes back to the library.
        return RegistraError(error, botones, rutina);
    });
}

}  // namespace lumbra
