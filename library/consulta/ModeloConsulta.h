// The rows of a lookup list and the narrowing of the list by typed text.
// Headless (QtCore models): the dialog shows them, tests drive them directly.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>

#include <vector>

namespace lumbra {

class ModeloConsulta : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloConsulta(QObject* parent = nullptr);

    // Replaces the whole content. `columnaClave` is the column whose value a
    // choice gives back (0 when the key column is unknown).
    void Cargar(QStringList encabezados, std::vector<QStringList> filas, int columnaClave);
    // Rows can also be added one by one, after Cargar with no rows.
    void AgregarFila(QStringList fila) {
        filas_.push_back(std::move(fila));
        marcas_.push_back(0);
    }
    void TerminarCarga();

    int Filas() const { return int(filas_.size()); }
    int Columnas() const { return int(encabezados_.size()); }
    const QStringList& Encabezados() const { return encabezados_; }
    QString Texto(int fila, int columna) const;
    int ColumnaClave() const { return columnaClave_; }
    QString Clave(int fila) const { return Texto(fila, columnaClave_); }
    // Index of a column by name, ignoring case; -1 when absent.
    int IndiceColumna(const QString& nombre) const;

    // Multiple choice: rows can be marked (a check box in the first column).
    void SetMarcable(bool b);
    bool Marcable() const { return marcable_; }
    bool Marcada(int fila) const;
    void SetMarcada(int fila, bool b);
    void AlternarMarca(int fila) { SetMarcada(fila, !Marcada(fila)); }
    // Marks the rows whose key, trimmed, is one of `claves` (trimmed,
    // ignoring case).
    void MarcarClaves(const QStringList& claves);
    std::vector<int> FilasMarcadas() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList encabezados_;
    std::vector<QStringList> filas_;
    std::vector<char> marcas_;
    int columnaClave_ = 0;
    bool marcable_ = false;
};

// Narrows the list to the rows in which some column contains the typed text
// (letter case ignored; blanks around the text ignored; several words must
// all appear, in any column).
class FiltroConsulta : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit FiltroConsulta(QObject* parent = nullptr);
    void SetTexto(const QString& texto);
    QString Texto() const { return texto_; }
    // Source row of a visible row, -1 when out of range.
    int FilaOrigen(int filaVisible) const;

protected:
    bool filterAcceptsRow(int fila, const QModelIndex& padre) const override;

private:
    QString texto_;
    QStringList palabras_;
};

}  // namespace lumbra
