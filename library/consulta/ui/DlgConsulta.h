// The window of the lookup list: a search box over a table. Keyboard first:
// typed text narrows the list at once, the arrows and page keys move through
// it without leaving the search box, Enter chooses, Esc cancels. In a
// multiple choice, Space in the table (or Ctrl+Space, or Insert, anywhere)
// marks or unmarks the current row and Enter accepts the marked rows (the
// current row when none is marked).
#pragma once

#include "library/consulta/clsConsulta.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableView;

namespace lumbra {

class DlgConsulta : public QDialog {
    Q_OBJECT
public:
    DlgConsulta(const PeticionConsulta& peticion, ModeloConsulta& modelo, QWidget* parent = nullptr);

    // The answer after exec().
    RespuestaConsulta Respuesta() const { return respuesta_; }

    QLineEdit* CajaBusqueda() const { return buscar_; }
    QTableView* Tabla() const { return tabla_; }
    // Source row of the current row of the table (-1 when none is visible).
    int FilaActual() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Narrow(const QString& texto);
    void Elegir();
    void AlternarActual();
    void MostrarCuenta();
    void AplicarAnchos(const std::vector<double>& anchos);

    const PeticionConsulta& peticion_;
    ModeloConsulta& modelo_;
    FiltroConsulta* filtro_ = nullptr;
    QLineEdit* buscar_ = nullptr;
    QTableView* tabla_ = nullptr;
    QLabel* cuenta_ = nullptr;
    RespuestaConsulta respuesta_;
};

// Installs the dialog as the presenter of every lookup list, those of
// clsDatos::MostrarConsulta included (call once from main(), after the
// QApplication exists).
void InstalarDialogoConsulta();

}  // namespace lumbra
