/*
 * Helpers for list widgets, grid models, a template combo and a painted progress bar. The list,
 * grid and progress helpers raise an object-not-set error on a null pointer. CargaPlantillas
 * instead passes over failures one step at a time while it reads template names from
 * ta_config_form into the window's combo. DibujaProgreso paints its caption, taken from
 * TextoProgreso, and the bar into a pixmap that replaces the label's content.
 */
#include "frame/ui/Listas.h"

#include "frame/Interno.h"
#include "frame/RegistraError.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

namespace lumbra {

using namespace interno;

void LimpiaFilaGrilla(QAbstractItemModel* grilla, int fila, int desdeColumna) {
    if (!grilla) LanzarErrorRuntime(redaccion::ObjetoNoEstablecido, QString(), NombreEjecutable());
    // Each cell gets an empty string, not a null value, through the model's default edit role.
    // Columns before desdeColumna are left untouched.
    for (int c = desdeColumna; c < grilla->columnCount(); ++c) grilla->setData(grilla->index(fila, c), QString());
}

qint16 SeleccionadosLista(QListWidget* lista, QStringList& elegidos, qint16 largo, bool recortar) {
    if (!lista) LanzarErrorRuntime(redaccion::ObjetoNoEstablecido, QString(), NombreEjecutable());
    QStringList r;
    for (int i = 0; i < lista->count(); ++i) {
        const QListWidgetItem* item = lista->item(i);
        if (!item->isSelected()) continue;
        const QString t = item->text();
        // With largo -1 the whole text is trimmed and recortar is ignored. Otherwise, for example,
        // largo 3 on "Cliente 001" gives "001".
        if (largo == -1)
            r << Recortar(t);
        else
            r << (recortar ? Recortar(t.right(largo)) : t.right(largo));
    }
    // With nothing selected the caller's list keeps its old content, so the returned count is what
    // tells the cases apart.
    if (r.isEmpty()) return 0;
    elegidos = r;
    return static_cast<qint16>(r.size());
}

void SeleccionaTodosLista(QListWidget* lista, bool seleccionar, qint16 indice) {
    if (!lista) LanzarErrorRuntime(redaccion::ObjetoNoEstablecido, QString(), NombreEjecutable());
    const int actual = lista->currentRow();
    for (int i = 0; i < lista->count(); ++i) lista->item(i)->setSelected(seleccionar);
    // indice is used as given; -1 keeps the row that was current before the loop.
    const int destino = indice == -1 ? actual : indice;
    // Moving the current item must not change the selection just set.
    lista->setCurrentRow(destino, QItemSelectionModel::NoUpdate);
}

void CargaPlantillas(const QString& nombreFormulario, QWidget* formulario) {
    QComboBox* combo = nullptr;
    PasoSilencioso(
        [&] { combo = formulario ? formulario->findChild<QComboBox*>(QStringLiteral("CboPlantilla")) : nullptr; });
    PasoSilencioso([&] {
        if (combo) combo->clear();
    });
    clsDatos& datos = Datos();
    RecordsetPtr rs;
    PasoSilencioso([&] {
        // The LIKE matches any row whose name contains @form@, with the form name's apostrophes
        // doubled, and group by leaves one row per name.
        rs = datos.AbrirRecordset(QStringLiteral("select formulario from ta_config_form where formulario like '%@") +
                                      Apostrofes(nombreFormulario) + QStringLiteral("@%' group by formulario"),
                                  0, 1);
    });
    bool hayFilas = false;
    PasoSilencioso([&] { hayFilas = rs && !rs->Eof(); });
    const QString marca = QLatin1Char('@') + nombreFormulario + QLatin1Char('@');
    if (hayFilas) {
        PasoSilencioso([&] {
            while (!rs->Eof()) {
                const QString f = Recortar(rs->Fields(QStringLiteral("Formulario")).Value().toString());
                // The template is the text after the marker, matched without regard to case. For
                // example, "X@FrmVentas@Mensual" for form FrmVentas adds "Mensual".
                const qsizetype p = f.indexOf(marca, 0, Qt::CaseInsensitive);
                if (p >= 0 && combo) combo->addItem(f.mid(p + marca.size()));
                rs->MoveNext();
            }
        });
        PasoSilencioso([&] {
            if (combo) {
                // The combo is made editable so "General" can show as its text even when no item
                // has that name.
                if (!combo->isEditable()) combo->setEditable(true);
                combo->setEditText(QStringLiteral("General"));
            }
        });
    } else {
        // Without templates, "General" becomes the only item and the current one.
        PasoSilencioso([&] {
            if (combo) {
                combo->addItem(QStringLiteral("General"));
                combo->setCurrentText(QStringLiteral("General"));
            }
        });
    }
    PasoSilencioso([&] { datos.CerrarRecordset(rs); });
}

QString TextoProgreso(double porcentaje, const QString& texto) {
    return texto + QLatin1Char(' ') + FormatearNumero(porcentaje, QStringLiteral("###")) + QLatin1Char('%');
}

void DibujaProgreso(QLabel* caja, double porcentaje, ColorVB color, const QString& texto) {
    if (!caja) LanzarErrorRuntime(redaccion::ObjetoNoEstablecido, QString(), NombreEjecutable());
    // The size is at least 1×1, so the pixmap is never null for a collapsed label.
    const QSize tam = caja->size().expandedTo(QSize(1, 1));
    QPixmap px(tam);
    px.fill(caja->palette().color(caja->backgroundRole()));
    QPainter p(&px);
    const QString leyenda = TextoProgreso(porcentaje, texto);
    // Horizontal scale of 100 units; the caption centred.
    const QFontMetrics fm(caja->font());
    p.setFont(caja->font());
    p.setPen(caja->palette().color(caja->foregroundRole()));
    const int ancho = fm.horizontalAdvance(leyenda);
    // The caption is centred horizontally by its width and vertically by the font height, with the
    // baseline placed at the ascent.
    p.drawText(QPoint(tam.width() / 2 - ancho / 2, (tam.height() - fm.height()) / 2 + fm.ascent()), leyenda);
    // The filled box combined with what is under it by a negated exclusive-or.
    const double fraccion = qBound(0.0, porcentaje, 100.0) / 100.0;
    // With this raster operation, caption pixels under the filled part change colour against the
    // fill, while the rest of the caption keeps the pen colour.
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p.fillRect(QRectF(0, 0, tam.width() * fraccion, tam.height()), AColorQt(color));
    p.end();
    caja->setPixmap(px);
    // The label is repainted at once, so the bar updates even while a long task keeps the event
    // loop busy.
    caja->repaint();
}

}  // namespace lumbra
