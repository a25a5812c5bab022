// The small languages the report engine reads, none of which ever reaches SQL
// as text:
// - the record selection the printing routines hand over
//   ("{V_MV_CPTE.TC} = '  FC' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0"), turned into
//   a WHERE of bracketed names and "?" placeholders with the values bound;
// - sort items ("+{Aux_Mv_Cpte.ID}");
// - formula assignments ("NombreEmpresa = 'x'", "Localidad= 'x'", "A='x'");
// - the suppress conditions of a definition.
// A text outside these forms raises ErrorLibreria with a message naming it.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace lumbra::reporte {

// Error number of every fault of a report (definition, selection, folder).
constexpr long ErrorReporte = 20599;

// ---- Selection ---------------------------------------------------------------

struct NodoSeleccion {
    enum Tipo { Y, O, Termino } tipo = Termino;
    std::vector<NodoSeleccion> hijos;  // Y, O
    QString vista, campo;              // Termino
    QVariant valor;                    // Termino: QString or a number
};

// Parses a selection text. An empty or blank text gives nullptr (no
// restriction). Raises ErrorLibreria naming the text and the part it could
// not read.
std::unique_ptr<NodoSeleccion> LeerSeleccion(const QString& texto);

// The WHERE condition of a selection: `columna` turns a view and field into
// the SQL expression of that column (it raises for a view the report does
// not have); the values are appended to `valores` in placeholder order.
QString CondicionSQL(const NodoSeleccion& nodo, const std::function<QString(const QString&, const QString&)>& columna,
                     QVariantList& valores);

// ---- Sort items ---------------------------------------------------------------

struct ItemOrden {
    QString vista, campo;
    bool descendente = false;
};
// "+{V.F}" ascending, "-{V.F}" descending; an empty or blank item gives
// false (no sort); anything else raises ErrorLibreria naming it.
bool LeerItemOrden(const QString& texto, ItemOrden& item);

// ---- Formula assignments -------------------------------------------------------

// "<Name> = '<value>'" in its three spellings: the name is the text before
// the first "=", trimmed; the value the text between the first apostrophe
// after it and the last apostrophe of the text, every character kept (an
// apostrophe inside stays an apostrophe). A value without apostrophes is the
// trimmed rest. An empty or blank text gives false (assigns nothing); a text
// without "=" or without a name raises ErrorLibreria naming it.
bool LeerFormula(const QString& texto, QString& nombre, QString& valor);

// ---- Conditions of a definition -----------------------------------------------

struct Operando {
    enum Tipo { Campo, Formula, Total, Texto, Numero } tipo = Texto;
    QString vista, nombre;  // Campo: view and field; Formula, Total: name
    QString texto;          // Texto
    double numero = 0;      // Numero
    int col = -1;           // Campo: its column in the report's query
};

struct Comparacion {
    Operando izq, der;
    enum Op { Igual, Distinto, Menor, MenorIgual, Mayor, MayorIgual } op = Igual;
};

// Alternatives (or) of conjunctions (and) of comparisons.
struct Condicion {
    std::vector<std::vector<Comparacion>> o;
};

// Parses a condition; raises ErrorLibreria naming it when it does not read.
std::shared_ptr<Condicion> LeerCondicion(const QString& texto);

// The value of an operand in the current state of a report.
using ValorOperando = std::function<QVariant(const Operando&)>;
bool Evaluar(const Condicion& c, const ValorOperando& valor);

}  // namespace lumbra::reporte
