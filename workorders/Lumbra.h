// The start-up window's rules that need no widgets: its controls as data
// (filter boxes, captions, geometry in twips), the window variables, the
// layout arithmetic of its resize, the Enter copy between filter boxes and
// ObtieneIndex over its grid. The window (workorders/ui/FrmLumbra) builds and
// drives the widgets from these.
#pragma once

#include "frame/RangoFiltro.h"
#include "library/grilla/GrillaFlex.h"

#include <QList>
#include <QString>

#include <vector>

namespace lumbra {

// ---------------------------------------------------------------------------
// Controls of the window (positions and sizes in twips, relative to their frame)

struct Rect {
    int izq = 0, arriba = 0, ancho = 0, alto = 0;
    bool operator==(const Rect&) const = default;
};

// Frames of the window.
enum class MarcoLumbra { Parametros /* Frame1(2) */, Filtros /* Frame1(0) */ };

// One box of the control array TxtFields.
struct CajaFiltro {
    int Indice;         // index in TxtFields
    const char* Campo;  // DataField
    const char* Tag;    // the lookup it opens ("" for none)
    int LargoMaximo;    // 0: no limit
    Rect Posicion;      // height always 285
    MarcoLumbra Marco;
    bool NuncaVisible;  // the stock-date row
};

// One caption of the control arrays Label1 and Label2.
struct EtiquetaFiltro {
    bool EsLabel1;  // Label1 (row caption) or Label2 ("Hasta:")
    int Indice;
    const char* Texto;
    Rect Posicion;
    MarcoLumbra Marco;
    bool NuncaVisible;
};

// The boxes in the window's tab order (rows top to bottom, from before to).
const std::vector<CajaFiltro>& CajasFiltro();
const std::vector<EtiquetaFiltro>& EtiquetasFiltro();
// Number of elements TxtFields needs (largest index + 1).
int CantidadTxtFields();

// Caption of the window and of its controls.
namespace textos_lumbra {
inline constexpr const char* Ventana = "Lumbra";
inline constexpr const char* MarcoParametros = "Parametros de Consulta";
inline constexpr const char* OptPendientes = "&Pendientes";
inline constexpr const char* OptFinalizadas = "&Finalizadas";
inline constexpr const char* OptTodas = "&Todas";
inline constexpr const char* OptFacturadas = "Facturada&s";
inline constexpr const char* OptLumbra = "Lumbra";
inline constexpr const char* OptTiempoRespuesta = "Tiempo de Respuesta";
inline constexpr const char* CmdGrid = "F2 &Buscar";
inline constexpr const char* CmdConsulta = "F5 C&onsultar";
inline constexpr const char* CmdExpExcel = "&Exportar Excel";
inline constexpr const char* CmdExpExcelHint = "Exportar a Excel";
inline constexpr const char* CmdCancelar = "&Cerrar";
inline constexpr const char* CmdConfigurar = "Ver Configuracion";
inline constexpr const char* CmdAbort = "CANCELAR LECTURA...";
// The default column list (CamposDefault).
inline constexpr const char* CamposDefault =
    "TC, IDCOMPROBANTE, FECHA, FECHAESTINICIO, FECHAESTFIN, CUENTA, NOMBRE, ImporteInsumos, ImporteServicios, "
    "ImporteOtrosConceptos";
}  // namespace textos_lumbra

// Geometry of the fixed controls, in twips.
namespace geometria_lumbra {
inline constexpr int AnchoDiseno = 11745, AltoDiseno = 6885;
inline constexpr int AltoCaja = 285;
inline constexpr Rect Frame1Parametros{0, 0, 4815, 2085};  // Frame1(2)
inline constexpr Rect Frame1Filtros{4800, 0, 3495, 2100};  // Frame1(0)
inline constexpr Rect Frame2{8280, 1560, 3375, 495};
inline constexpr Rect FrmParam{8280, 0, 10695, 1695};
inline constexpr Rect CmdGrid{0, 120, 855, 1050};
inline constexpr Rect CmdConsulta{840, 120, 855, 1050};
inline constexpr Rect CmdExpExcel{1710, 120, 870, 1050};
inline constexpr Rect CmdCancelar{2520, 120, 750, 1050};
inline constexpr Rect CmdConfigurar{120, 1200, 1215, 450};
inline constexpr Rect Picture1{1320, 1200, 1965, 345};
inline constexpr Rect LblEstado{3360, 1200, 3375, 255};
inline constexpr Rect FrmDetalle{0, 2040, 13575, 4455};
inline constexpr Rect MSFlexGrid1{0, 120, 11415, 4695};
inline constexpr Rect WebBrowser1{11520, 1080, 1815, 1335};
inline constexpr Rect CmdAbort{8880, 120, 2775, 735};
inline constexpr int AltoRegla = 60;  // PicRegla
// Order options inside Frame1(0); the two never shown sit beside them.
inline constexpr Rect OptFacturadas{1920, 1185, 1455, 210};      // OptOrdenes(3)
inline constexpr Rect OptTodas{1920, 1395, 1455, 210};           // OptOrdenes(2)
inline constexpr Rect OptPendientes{120, 1185, 1455, 210};       // OptOrdenes(0)
inline constexpr Rect OptFinalizadas{120, 1395, 1455, 210};      // OptOrdenes(1)
inline constexpr Rect OptLumbra{120, 180, 1335, 255};            // OptOpcion(0)
inline constexpr Rect OptTiempoRespuesta{1440, 180, 1815, 255};  // OptOpcion(1)
}  // namespace geometria_lumbra

// The controls the mode switch hides for "Tiempo de Respuesta" and shows
// again for the work-order mode: boxes by data field, captions by index.
const QStringList& CamposOcultosTiempoRespuesta();  // "vto_desde", "vto_hasta", "Status"
struct EtiquetaRef {
    bool EsLabel1;
    int Indice;
    bool operator==(const EtiquetaRef&) const = default;
};
const std::vector<EtiquetaRef>& EtiquetasOcultasTiempoRespuesta();  // Label1(3), Label2(3), Label1(1)

// ---------------------------------------------------------------------------
// Window variables

// The values the window keeps and the other steps of the analysis read
// (all start empty, zero or false).
struct VariablesLumbra {
    bool ModoTiempoRespuesta = false;  // the mode of the last search
    bool CancelarLectura = false;      // the abort flag the loads poll
    qint16 CampoActual = 0;            // TxtFields index last focused or clicked
    QString CamposDefault;             // set at load
    QList<RangoFiltro> Rangos;         // the ranges of the last search
};

// ---------------------------------------------------------------------------
// Layout (Form_Resize)

struct EntradaDisposicion {
    int AnchoVentana = 0;  // twips
    int AltoVentana = 0;
    bool Maximizada = false;
    int AltoParam = geometria_lumbra::FrmParam.alto;
    int IzqGrilla = geometria_lumbra::MSFlexGrid1.izq;  // grid position inside FrmDetalle
    int ArribaGrilla = geometria_lumbra::MSFlexGrid1.arriba;
    bool ModoTiempoRespuesta = false;
};

struct Disposicion {
    int AnchoDetalle = geometria_lumbra::FrmDetalle.ancho;
    int AltoDetalle = geometria_lumbra::FrmDetalle.alto;
    int AnchoGrilla = geometria_lumbra::MSFlexGrid1.ancho;
    int AltoGrilla = geometria_lumbra::MSFlexGrid1.alto;
    int AnchoParam = geometria_lumbra::FrmParam.ancho;
    bool PanelVisible = false;
    Rect Panel = geometria_lumbra::WebBrowser1;
};

// The layout after a resize, from the sizes before it. Each step that would
// give a negative size is skipped (that size keeps its value) and the next
// step runs, as when the window is minimised or very small.
Disposicion CalcularDisposicion(const EntradaDisposicion& e, Disposicion actual = Disposicion());

// ---------------------------------------------------------------------------
// Filter boxes

// The box whose text an Enter in box `indice` copies into when that box is
// empty after trimming; -1 for a box that copies nothing. Only the invoice
// date copies its from-date into its to-date (box 3 -> 4).
int DestinoCopiaEnter(int indice);
// The new text of the receiving box: the sender's text when the receiver is
// empty after trimming, else the receiver's text unchanged.
QString TextoCopiaEnter(const QString& emisor, const QString& receptor);

// ---------------------------------------------------------------------------
// Grid

// The rule of the window's ObtieneIndex: the grid column (from 1) whose
// header (row 0), trimmed, equals `cual`, trimmed, ignoring case; Cols when
// none does (1 with one column or none). Column 0 is never matched.
qint16 IndiceColumnaEncabezado(const GrillaFlex& grilla, const QString& cual);

}  // namespace lumbra
