#include "library/ui/UtilidadesVentana.h"

#include "library/base/Regional.h"
#include "library/ui/clsFormulario.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace lumbra {

void FormatearFormulario(QWidget* ventana, int) {
    if (!ventana) return;
    // A plain, quiet look: the desktop's sans font at 9 points, a light grey
    // window and white boxes; selection in the suite's blue.
    QFont f = QApplication::font(ventana);
    f.setPointSize(9);
    ventana->setFont(f);
    QPalette p = ventana->palette();
    p.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xF7));
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Button, QColor(0xE6, 0xE6, 0xE6));
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x33, 0x66, 0x99));
    p.setColor(QPalette::HighlightedText, Qt::white);
    ventana->setPalette(p);
    ventana->setAutoFillBackground(true);
    ventana->setProperty("FormatoLumbra", true);
    // What a box holds is what it shows: every box of the window keeps the
    // single-line rule.
    Formulario().PrepararCajas(ventana);
}

bool ElegirFecha(QString& fecha, QWidget* padre) {
    QDialog d(padre);
    d.setObjectName(QStringLiteral("ElegirFecha"));
    d.setWindowTitle(QStringLiteral("Elegir fecha"));
    auto* capa = new QVBoxLayout(&d);
    auto* cal = new QCalendarWidget(&d);
    cal->setObjectName(QStringLiteral("Calendario"));
    // Month and day names in Spanish, as the program writes dates, whatever
    // the host's language.
    cal->setLocale(QLocale(QLocale::Spanish));
    cal->setFirstDayOfWeek(Qt::Monday);
    cal->setGridVisible(true);
    bool ok = false;
    const QDateTime inicial = LeerFecha(fecha, &ok);
    cal->setSelectedDate(ok ? inicial.date() : QDate::currentDate());
    capa->addWidget(cal);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    capa->addWidget(botones);
    QObject::connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    QObject::connect(cal, &QCalendarWidget::activated, &d, &QDialog::accept);
    FormatearFormulario(&d);
    if (d.exec() != QDialog::Accepted) return false;
    fecha = TextoFechaCorta(cal->selectedDate());
    return true;
}

namespace {

// A caption of the designs and its width in pixels in the suite's dialog font.
constexpr const char* kMuestraEscala = "Fecha Vencimiento";
constexpr double kAnchoMuestraDiseno = 85.0;

}  // namespace

double EscalaDiseno(const QWidget* w) {
    const double ancho =
        QFontMetricsF(w->font()).horizontalAdvance(QString::fromLatin1(kMuestraEscala)) * 96.0 / w->logicalDpiX();
    return std::max(1.0, ancho / kAnchoMuestraDiseno);
}

int PixelesDiseno(int twips, double escala) { return int(std::lround(twips * escala / 15.0)); }

}  // namespace lumbra
