// The configuration store (TA_CONFIGURACION of the company database and of the
// statistics database) and the start-up settings read from it.
#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace lumbra {

// Name of the configuration table ("TA_CONFIGURACION" when blank for the readers).
extern QString TablaConfiguracion;

// VALOR of the key in the company database, untrimmed (Null as ""); " " when
// the key is missing; "" when not connected. valorAux receives ValorAux.
QString Cfg(const QString& clave, QString& valorAux);
QString Cfg(const QString& clave);
// The same on the statistics database.
QString CfgKV(const QString& clave, QString& valorAux);
QString CfgKV(const QString& clave);

// Writes the row of the key (inserted when absent). Failures are silent for
// the caller and logged in KVERR.LOG.
void GrabaCfg(const QString& clave, const QVariant& valor, const QString& valorAux = QString(),
              bool politicaNegocio = false, const QString& grupo = QString(), bool recortarValor = true);
void GrabaCfgKV(const QString& clave, const QVariant& valor, const QString& valorAux = QString(),
                bool politicaNegocio = false, const QString& grupo = QString(), bool recortarValor = true);

// Process-wide settings read at start-up (members named after their keys).
struct TipoConfiguracionGlobal {
    bool MostrarStockenConsultas = false;
    QString TituloClientes;
    QString TituloProveedores;
    QString RutaDocTareas;
    bool EXIGECLAVECONSULTALIKEARTICULOS = false;
    bool UsaConsultaLike = false;
    QString CantidadDecimales;
    bool SS_CONFIDENCIALIDAD = false;
    bool UsaMultilesMonedas = false;
    bool UsaFacturaProforma = false;
    bool USACCOSTO = false;
    bool USA_STK_STOCK_UDKG = false;
    QString UnidadNegocioUsuario;
    QString UNIDADDEMEDIDA_M3;
    QString UNIDADDEMEDIDA_BL;
    QString UNIDADDEMEDIDA_KG;
    qint16 PERIODO = 0;
    bool RazonSocialPorUneg = false;
    bool VALIDACODIGOBARRA = false;
    bool ModuloOrdenDeTrabajo = false;
    bool V_ModificaCPrecio = false;
    bool C_ModificaCPrecio = false;
    bool MADERERA = false;
    QString MAD_TIRAS;
    QString MAD_P2;
    QString MAD_ML;
    QString MAD_M2;
    QString MAD_HOJAS;
    QString MAD_ML_P2;
    QString MAD_M2_P2;
    QString MAD_ML_M2;
    QString CuentaCtroDist;
    qint64 MaxDto = 0;          // Currency: ten-thousandths
    qint64 MaxDtoProforma = 0;  // Currency: ten-thousandths
    bool PideClave_StockNeg = false;
    bool PideClave_MarkUpBase = false;
    bool PideClave_LimiteCredito = false;
    bool SS_BloqueoActivo = false;
    bool UTILIZARFECHADIA = false;
    bool AsignacionAutomaticaDeLoteING = false;
    bool AsignacionAutomaticaDeLoteINGOP = false;
    qint16 CONDIVAEMPRESA = 0;
    QString Top_Default;
};
extern TipoConfiguracionGlobal ConfiguracionGlobal;

// Fills ConfiguracionGlobal (and ColorFondo, ColorLetra) from the
// configuration table and the logged user's row. `rutaPrograma` ends in the
// path separator.
void LeerConfiguracion(const QString& rutaPrograma);

}  // namespace lumbra
