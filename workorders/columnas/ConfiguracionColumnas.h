// Named column configurations of the start-up window: the panel's two field
// lists (all fields, selected fields), their moves, and the saving, listing,
// loading and deleting of a selection under a name in TA_CONFIGURACION
// (key "SPOTCfg_" + name, value "FIELD1|FIELD2|", group "DATOS").
//
// Headless: the window mirrors these lists in its list boxes after each
// operation (Todos, Seleccionado and Guardadas, each with its current item).
#pragma once

#include <QString>
#include <QStringList>

namespace lumbra {

// The window's default column list; split at every "," (items after the
// first keep the blank that follows the comma).
inline constexpr const char* CamposDefaultLumbra =
    "TC, IDCOMPROBANTE, FECHA, FECHAESTINICIO, FECHAESTFIN, CUENTA, NOMBRE, ImporteInsumos, ImporteServicios, "
    "ImporteOtrosConceptos";
inline constexpr const char* PrefijoConfiguracionColumnas = "SPOTCfg_";

// A list box: its items and its current item (-1 none).
struct ListaCampos {
    QStringList Items;
    int Actual = -1;
    QString TextoActual() const { return (Actual >= 0 && Actual < Items.size()) ? Items[Actual] : QString(); }
};

class ConfiguracionColumnas {
public:
    explicit ConfiguracionColumnas(const QString& camposDefault = QString::fromLatin1(CamposDefaultLumbra));

    ListaCampos Todos;         // lstTodos
    ListaCampos Seleccionado;  // lstSeleccionado
    ListaCampos Guardadas;     // LstConfig
    QString NombreConfig;      // TxtConfig (at most 30 characters in the window)
    QString CamposDefault;

    // At load: both lists emptied, the default items selected.
    void CargarCampos();
    // Both lists emptied, the default items among all fields.
    void CargarTodos();

    // The saved names, in key order.
    void CargarLstConfig();
    // Saves the selection under NombreConfig (nothing when it is blank);
    // the saved names are read again in every case.
    void GuardaBorrador();
    // Double click on a saved name: it becomes NombreConfig and is loaded.
    void ElegirGuardada();
    // Loads the configuration named in NombreConfig into the two lists.
    void LeerCampos();
    // Deletes the configuration named in NombreConfig and reads the names
    // again; the database's error, when there is one, is shown (OK button,
    // no title) and returned.
    QString Vaciar();

    // The six moves (each does nothing when it cannot apply).
    void Agregar();
    void AgregarTodos();
    void Quitar();
    void QuitarTodos();
    void Subir();
    void Bajar();

    // Texts of the format.
    static QStringList ItemsDefault(const QString& campos);
    static QString ValorGuardado(const QStringList& seleccion);
    // The names of a saved value: a leading bar ignored, empty names
    // skipped, and the last name read also when its closing bar is missing.
    static QStringList NombresGuardados(const QString& valor);
    static QString SentenciaBorrar(const QString& nombre);
    static QString SentenciaListar();
};

}  // namespace lumbra
