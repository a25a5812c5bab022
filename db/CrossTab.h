// KV_CrossTabOT's statement in each engine's own form, one file per engine
// (CrossTabSQLite.cpp, CrossTabPostgres.cpp, CrossTabSQLServer.cpp), and the
// pieces they share. The rows are the same on every engine; each form is
// the one that engine runs fastest. Not part of the public interface.
#pragma once

#include "library/datos/clsDatos.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace lumbra::db::detalle {

// A fixed field of the result: its expression on VT_KV_OT (alias b) and name.
struct CampoFijo {
    const char* expresion;
    const char* nombre;
};

inline constexpr CampoFijo kCamposIniciales[] = {
    {"b.TC", "TC"},
    {"b.IDCOMPROBANTE", "IdComprobante"},
    {"b.FECHA", "fecha"},
    {"b.FECHAESTINICIO", "fechaestinicio"},
    {"b.CUENTA", "cuenta"},
    {"b.RAZON_SOCIAL", "RazonSocial"},
    {"b.NROFACTURA", "NroFactura"},
    {"b.FACTURADO", "Facturado"},
    {"b.IMPORTEINSUMOS", "ImporteInsumos"},
    {"b.IMPORTESERVICIOS", "ImporteServicios"},
    {"b.IMPORTEOTROSCONCEPTOS", "ImporteOtrosConceptos"},
    {"b.INSUMOSPANOL", "InsumosPanol"},
    {"b.FECHAFACTURA", "FH_Factura"},
};
inline constexpr CampoFijo kCampoFinal = {"b.NOMBRETECNICO", "Tecnico"};

// A field name in double quotes.
QString Citado(const QString& nombre);

// The condition on the work orders and their states, as the cross-tab
// applies it (empty: none).
QString FiltroOrdenes(const QString& condicion);

// The whole SELECT: the fixed fields around the states' fields, the work
// orders joined to their grouped states (`grupo`: the grouped set's key
// columns, `cuentas`: its counts, `desde`: the rest of the set and the
// join), the condition and the order.
QString ArmarCrossTab(const QStringList& camposEstados, const QString& grupo, const QStringList& cuentas,
                      const QString& desde, const QString& condicion);

// One count per state, E1, E2..., where `cuando(i)` tells a state row of the
// i-th state (from 0), and its two fields (the code and "SUM_" + code).
void CuentaPorEstado(const QStringList& codigosEstado, const std::function<QString(int)>& cuando, QStringList& cuentas,
                     QStringList& campos);

class CrossTabDelMotor {
public:
    virtual ~CrossTabDelMotor() = default;
    // The SELECT KV_CrossTabOT opens, in SQL Server text, for the state
    // codes (as stored, in field order) and the condition.
    virtual QString Sentencia(const QStringList& codigosEstado, const QString& condicion) const = 0;
    // Opens it. Here: its records are counted by the work orders alone.
    virtual RecordsetPtr Abrir(clsDatos& datos, const QString& sql, const QString& condicion) const;
};

const CrossTabDelMotor& CrossTabSQLite();
const CrossTabDelMotor& CrossTabPostgres();
const CrossTabDelMotor& CrossTabSQLServer();

}  // namespace lumbra::db::detalle
