// The modal lookup list of the component library: a table of rows from which
// the operator picks one (or several), keyboard first: typing narrows the
// list, Enter chooses, Esc cancels.
//
// Usage, as every caller does it:
//
//   Consulta().CampoClave = "IDTECNICO";
//   Consulta().Mostrar("V_TA_TECNICOS");
//   QString elegido = Consulta().Resultado;    // "" when cancelled
//
// This object builds the statement, reads its rows and hands them to a
// presenter, which shows them and reports the choice. The windows install the
// dialog as presenter (library/consulta/ui); without one every lookup is
// cancelled. Tests replace the presenter, or the whole object through
// EstablecerConsulta, to answer lookups without a window.
#pragma once

#include "library/consulta/ModeloConsulta.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace lumbra {

class clsDatos;

// What is shown.
struct PeticionConsulta {
    QString Titulo;      // caption of the list
    QString Tabla;       // table or view, when the source named one
    QString Sentencia;   // the SELECT run (SQL Server text, as built)
    QString CampoClave;  // column given back
    bool MultiSeleccion = false;
    QStringList Preseleccion;    // keys marked at the start (multiple choice)
    std::vector<double> Anchos;  // column widths from the width file (twips), may be empty
};

// What the operator did: Aceptada with the chosen rows of the model (one row
// for a single choice; any number, none included, for a multiple choice).
struct RespuestaConsulta {
    bool Aceptada = false;
    std::vector<int> Filas;
};

using PresentadorConsulta = std::function<RespuestaConsulta(const PeticionConsulta&, ModeloConsulta&)>;

class clsConsulta {
public:
    clsConsulta() = default;
    virtual ~clsConsulta() = default;
    Q_DISABLE_COPY(clsConsulta)

    // Set at start-up.
    QString CadenaConexion;
    bool Activa = false;
    // Full path of CONSULTAS.KVD (the user's private work folder).
    QString ArchivoDefiniciones;

    // Set by the caller before Mostrar.
    QString CampoClave;
    // Column collection: the columns shown when Mostrar is handed it.
    QStringList Columnas;
    // Several rows may be chosen; Mostrar turns it off again when it ends, so
    // a later lookup is a single choice unless it asks again.
    bool MultiSeleccion = false;

    // The key of the chosen row ("" when cancelled or when nothing was shown).
    QString Resultado;
    // Multiple choice: the keys of the chosen rows, in list order (empty when
    // none was chosen). Single choice: the values of the column collection
    // handed to Mostrar in the chosen row, or its key when no collection was
    // handed. No value at all (std::nullopt) when the list was cancelled.
    std::optional<QStringList> Seleccionados;

    // Shows the lookup list. Arguments:
    //  origen      a table or view name, or a complete SELECT statement;
    //  columnas    a column collection (usually &Columnas) or none;
    //  titulo      caption ("" = the definition's title or the table name);
    //  orden       ORDER BY columns for a table ("" = its first column);
    //  filtro      an extra condition for a table, with or without a leading
    //              WHERE ("" = none);
    //  sentencia   a statement built by the caller for that table; only its
    //              column list is used when nothing else names the columns;
    //  opciones    accepted, not used (callers pass 0 or True);
    //  valorActual the current text of the box: for a multiple choice, the
    //              comma-separated keys marked at the start.
    // A failing query raises ErrorLibreria to the caller.
    virtual void Mostrar(const QString& origen, const QStringList* columnas = nullptr,
                         const QString& titulo = QString(), const QString& orden = QString(),
                         const QString& filtro = QString(), const QString& sentencia = QString(), int opciones = 0,
                         const QString& valorActual = QString());

    // The request Mostrar would present for those arguments (no query run).
    PeticionConsulta Preparar(const QString& origen, const QStringList* columnas = nullptr,
                              const QString& titulo = QString(), const QString& orden = QString(),
                              const QString& filtro = QString(), const QString& sentencia = QString(),
                              const QString& valorActual = QString()) const;

    // Reads the rows of a request into a model (the key column found by name).
    void CargarFilas(const PeticionConsulta& p, ModeloConsulta& modelo) const;

    // Connection used (the process's main one when null).
    clsDatos* BaseDatos = nullptr;

    // The presenter of every lookup list of the process; returns the previous.
    static PresentadorConsulta EstablecerPresentador(PresentadorConsulta p);
    static const PresentadorConsulta& Presentador();
};

// The process's lookup object.
clsConsulta& Consulta();
// Replaces the process's lookup object (tests); nullptr restores the own one.
// Returns the previous.
clsConsulta* EstablecerConsulta(clsConsulta* c);

// Makes clsDatos::MostrarConsulta show its list through the process's
// lookup object (and so through its presenter). Call once at start-up.
void InstalarMostrarConsulta();

// Whether a source text is a statement rather than a table name.
bool EsSentenciaConsulta(const QString& origen);
// The columns named between SELECT and FROM of a statement, empty items and
// blanks removed ("select ,CODIGO from T" gives CODIGO).
QStringList ColumnasDeSentencia(const QString& sentencia);

}  // namespace lumbra
