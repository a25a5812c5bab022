/*
 * A table model holds the rows of a lookup list, with one mark flag per row, and a proxy narrows
 * those rows by typed words. Cargar replaces everything at once; otherwise rows are appended with
 * AgregarFila and published by TerminarCarga, which resets the model. marcas_ is kept the same
 * length as filas_, so the mark calls index it directly after their range checks. Check boxes
 * appear only in column 0, and only while the model is markable. FiltroConsulta reads cell text
 * from the model and maps visible rows back to model rows for the dialog.
 */
#include "library/consulta/ModeloConsulta.h"

#include <QSet>

namespace lumbra {

ModeloConsulta::ModeloConsulta(QObject* parent) : QAbstractTableModel(parent) {}

void ModeloConsulta::Cargar(QStringList encabezados, std::vector<QStringList> filas, int columnaClave) {
    beginResetModel();
    encabezados_ = std::move(encabezados);
    filas_ = std::move(filas);
    // Every earlier mark is dropped, because row numbers no longer refer to the same rows.
    marcas_.assign(filas_.size(), 0);
    // An out-of-range key column falls back to 0, so Clave always reads an existing column when
    // there is at least one header.
    columnaClave_ = (columnaClave >= 0 && columnaClave < encabezados_.size()) ? columnaClave : 0;
    endResetModel();
}

void ModeloConsulta::TerminarCarga() {
    beginResetModel();
    // Rows appended by AgregarFila already pushed a zero mark; the resize only covers rows added
    // to filas_ some other way.
    marcas_.resize(filas_.size(), 0);
    endResetModel();
}

QString ModeloConsulta::Texto(int fila, int columna) const {
    if (fila < 0 || fila >= Filas() || columna < 0) return QString();
    // QStringList::value returns an empty string for a column past the row's end, so short rows
    // read as blanks.
    return filas_[size_t(fila)].value(columna);
}

int ModeloConsulta::IndiceColumna(const QString& nombre) const {
    const QString n = nombre.trimmed();
    for (int i = 0; i < encabezados_.size(); ++i)
        if (encabezados_[i].trimmed().compare(n, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void ModeloConsulta::SetMarcable(bool b) {
    if (b == marcable_) return;
    // A reset is used rather than dataChanged because the flags and the check state of every row
    // in column 0 change together.
    beginResetModel();
    marcable_ = b;
    endResetModel();
}

bool ModeloConsulta::Marcada(int fila) const { return fila >= 0 && fila < Filas() && marcas_[size_t(fila)] != 0; }

void ModeloConsulta::SetMarcada(int fila, bool b) {
    if (fila < 0 || fila >= Filas() || Marcada(fila) == b) return;
    marcas_[size_t(fila)] = b ? 1 : 0;
    const QModelIndex i = index(fila, 0);
    // Only the check state of column 0 changes, so views repaint just that cell.
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

void ModeloConsulta::MarcarClaves(const QStringList& claves) {
    QSet<QString> buscadas;
    for (const QString& c : claves) {
        const QString t = c.trimmed().toUpper();
        if (!t.isEmpty()) buscadas.insert(t);
    }
    // With no usable key there is nothing to match, so the row scan is skipped.
    if (buscadas.isEmpty()) return;
    for (int f = 0; f < Filas(); ++f)
        if (buscadas.contains(Clave(f).trimmed().toUpper())) SetMarcada(f, true);
}

std::vector<int> ModeloConsulta::FilasMarcadas() const {
    std::vector<int> r;
    for (int f = 0; f < Filas(); ++f)
        if (marcas_[size_t(f)]) r.push_back(f);
    return r;
}

int ModeloConsulta::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Filas(); }

int ModeloConsulta::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Columnas(); }

QVariant ModeloConsulta::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return Texto(index.row(), index.column());
    if (role == Qt::CheckStateRole && marcable_ && index.column() == 0)
        return Marcada(index.row()) ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool ModeloConsulta::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole || !marcable_ || index.column() != 0) return false;
    // This reports success even when the row was already in the requested state; SetMarcada then
    // emits nothing.
    SetMarcada(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant ModeloConsulta::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return encabezados_.value(section);
    // Vertical headers are 1-based row numbers.
    return section + 1;
}

Qt::ItemFlags ModeloConsulta::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (marcable_ && index.column() == 0) f |= Qt::ItemIsUserCheckable;
    return f;
}

FiltroConsulta::FiltroConsulta(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

void FiltroConsulta::SetTexto(const QString& texto) {
    texto_ = texto;
    // For example, "  juan   12 " gives the words "juan" and "12".
    palabras_ = texto.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    invalidateRowsFilter();
}

int FiltroConsulta::FilaOrigen(int filaVisible) const {
    if (filaVisible < 0 || filaVisible >= rowCount()) return -1;
    // The proxy's row is mapped back through its sorting and filtering; column 0 is always present
    // when the row exists.
    return mapToSource(index(filaVisible, 0)).row();
}

bool FiltroConsulta::filterAcceptsRow(int fila, const QModelIndex& padre) const {
    if (palabras_.isEmpty()) return true;
    const auto* m = qobject_cast<const ModeloConsulta*>(sourceModel());
    const int columnas = sourceModel()->columnCount(padre);
    for (const QString& p : palabras_) {
        bool esta = false;
        for (int c = 0; c < columnas && !esta; ++c) {
            // A ModeloConsulta is read directly by row; any other source is read through its
            // display data.
            const QString t = m ? m->Texto(fila, c) : sourceModel()->index(fila, c, padre).data().toString();
            // Each word may match a different column. For example, "juan 12" accepts the row
            // ["12", "JUAN PEREZ"] but rejects ["13", "JUAN PEREZ"].
            esta = t.contains(p, Qt::CaseInsensitive);
        }
        if (!esta) return false;
    }
    return true;
}

}  // namespace lumbra
