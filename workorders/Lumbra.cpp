/*
 * Holds the start-up window's rules that need no widgets: tables of its filter boxes and captions
 * with their twip positions, the boxes and captions the response-time mode hides, the resize
 * arithmetic, the Enter copy rule and a header lookup over its grid. Each table is a
 * function-local static, built on the first call and returned by reference, so every caller shares
 * one copy. CantidadTxtFields is derived from the box table, so a box added there also changes the
 * array size. CalcularDisposicion is pure: it takes the old layout and returns the new one.
 */
#include "workorders/Lumbra.h"

#include <algorithm>

namespace lumbra {

namespace {

constexpr int kAlto = geometria_lumbra::AltoCaja;
// P and F shorten the frame tags in the tables below; kAlto gives every box the same height.
constexpr auto P = MarcoLumbra::Parametros;
constexpr auto F = MarcoLumbra::Filtros;

}  // namespace

const std::vector<CajaFiltro>& CajasFiltro() {
    // Indice does not follow table order (8, 9, 11, 10, …), so a box's position in this vector is
    // not its TxtFields index.
    static const std::vector<CajaFiltro> cajas = {
        // Frame1(2), "Parametros de Consulta"
        {8, "Fecha_desde", "fecha", 10, {1800, 180, 1095, kAlto}, P, false},
        {9, "Fecha_Hasta", "fecha", 10, {3720, 180, 975, kAlto}, P, false},
        {11, "Vto_desde", "fecha", 10, {1800, 440, 1095, kAlto}, P, false},
        {10, "Vto_Hasta", "fecha", 10, {3720, 440, 975, kAlto}, P, false},
        {23, "FhI_desde", "fecha", 10, {1800, 680, 1095, kAlto}, P, false},
        {24, "FhI_Hasta", "fecha", 10, {3720, 680, 975, kAlto}, P, false},
        {25, "FhF_desde", "fecha", 10, {1800, 920, 1095, kAlto}, P, false},
        {26, "FhF_Hasta", "fecha", 10, {3720, 920, 975, kAlto}, P, false},
        {3, "FhFac_desde", "fecha", 10, {1800, 1190, 1095, kAlto}, P, false},
        {4, "FhFac_Hasta", "fecha", 10, {3720, 1190, 975, kAlto}, P, false},
        {17, "FhStock_desde", "fecha", 10, {1800, 1440, 1095, kAlto}, P, true},
        {5, "FhStock_Hasta", "fecha", 10, {3720, 1440, 975, kAlto}, P, true},
        {0, "Sucursal_desde", "", 0, {1800, 1750, 495, kAlto}, P, false},
        {1, "Nro_desde", "", 0, {2280, 1750, 855, kAlto}, P, false},
        {2, "Letra_Desde", "", 1, {3120, 1750, 255, kAlto}, P, false},
        // Frame1(0)
        {15, "Motivo_desde", "V_TA_MOTIVOVTA", 15, {840, 165, 975, kAlto}, F, false},
        {14, "Motivo_Hasta", "V_TA_MOTIVOVTA", 15, {2400, 165, 975, kAlto}, F, false},
        {12, "Tecnico_desde", "tecnico", 10, {840, 420, 975, kAlto}, F, false},
        {13, "Tecnico_hasta", "tecnico", 10, {2400, 420, 975, kAlto}, F, false},
        {7, "Cuenta_desde", "Cuenta", 10, {840, 680, 975, kAlto}, F, false},
        {16, "Cuenta_hasta", "Cuenta", 10, {2400, 680, 975, kAlto}, F, false},
        {6, "Status", "v_ta_status", 10, {840, 920, 2535, kAlto}, F, false},
    };
    return cajas;
}

const std::vector<EtiquetaFiltro>& EtiquetasFiltro() {
    // Row captions of Frame1(2) run from 120 to the from box; "Hasta:" sits
    // between the two boxes; captions stand a little below their box's top.
    constexpr int a = 30;  // caption offset from the box's top
    // Label1 and Label2 number independently: Label1(2) and Label2(2) share the row at 180, while
    // the invoice row pairs Label1(10) with Label2(6).
    static const std::vector<EtiquetaFiltro> etiquetas = {
        {true, 2, "Fecha Comprobante:", {120, 180 + a, 1650, 255}, P, false},
        {false, 2, "Hasta:", {3120, 180 + a, 570, 255}, P, false},
        {true, 3, "Fecha Vencimiento", {120, 440 + a, 1650, 255}, P, false},
        {false, 3, "Hasta:", {3120, 440 + a, 570, 255}, P, false},
        {true, 7, "Fecha Inicio", {120, 680 + a, 1650, 255}, P, false},
        {false, 7, "Hasta:", {3120, 680 + a, 570, 255}, P, false},
        {true, 8, "Fecha Finalizacion", {120, 920 + a, 1650, 255}, P, false},
        {false, 8, "Hasta:", {3120, 920 + a, 570, 255}, P, false},
        {true, 10, "Fecha de Factura", {120, 1190 + a, 1650, 255}, P, false},
        {false, 6, "Hasta:", {3120, 1190 + a, 570, 255}, P, false},
        {true, 11, "Fecha Salida de Stock", {120, 1440 + a, 1650, 255}, P, true},
        {false, 9, "Hasta:", {3120, 1440 + a, 570, 255}, P, true},
        {true, 0, "Numero Ord.Trabajo", {120, 1750 + a, 1650, 255}, P, false},
        {true, 5, "Motivo", {120, 165 + a, 705, 255}, F, false},
        {false, 5, "Hasta:", {1920, 165 + a, 465, 255}, F, false},
        {true, 4, "Tecnico", {120, 420 + a, 705, 255}, F, false},
        {false, 4, "Hasta:", {1920, 420 + a, 465, 255}, F, false},
        {true, 9, "Cliente", {120, 680 + a, 705, 255}, F, false},
        {false, 1, "Hasta:", {1920, 680 + a, 465, 255}, F, false},
        {true, 1, "Estado", {120, 920 + a, 705, 255}, F, false},
    };
    return etiquetas;
}

int CantidadTxtFields() {
    int n = 0;
    // Indices used are 0–17 and 23–26, so this returns 27 and leaves indices 18–22 without a box;
    // an empty table gives 0.
    for (const CajaFiltro& c : CajasFiltro()) n = std::max(n, c.Indice + 1);
    return n;
}

const QStringList& CamposOcultosTiempoRespuesta() {
    // The names differ in case from the box table's (Vto_desde, Vto_Hasta), so matching them
    // against CajaFiltro::Campo has to ignore case.
    static const QStringList campos = {QStringLiteral("vto_desde"), QStringLiteral("vto_hasta"),
                                       QStringLiteral("Status")};
    return campos;
}

const std::vector<EtiquetaRef>& EtiquetasOcultasTiempoRespuesta() {
    // These are the captions of the hidden fields: Label1(3) and Label2(3) on the due-date row and
    // Label1(1) for the state box.
    static const std::vector<EtiquetaRef> etiquetas = {{true, 3}, {false, 3}, {true, 1}};
    return etiquetas;
}

Disposicion CalcularDisposicion(const EntradaDisposicion& e, Disposicion d) {
    // Each assignment stands alone: a negative size is refused and the old
    // value stays, and the following steps work with what is there.
    auto asignar = [](int& destino, int valor) {
        if (valor >= 0) destino = valor;
    };
    // Example: a 12000×8000 window, not maximised, with AltoParam 1695 gives a detail of
    // 11600×5705 and a grid of 11500×5405.
    asignar(d.AnchoDetalle, e.AnchoVentana - 400);
    asignar(d.AltoDetalle, e.AltoVentana - (e.AltoParam + (e.Maximizada ? 800 : 600)));
    // This reads the AnchoDetalle just set, or the old one if that step was refused, so the steps
    // must keep this order. In response-time mode the same window gives a grid width of
    // 11600-100-4500 = 7000.
    asignar(d.AnchoGrilla, e.ModoTiempoRespuesta ? d.AnchoDetalle - 100 - 4500 : d.AnchoDetalle - 100);
    asignar(d.AltoGrilla, d.AltoDetalle - 300);
    asignar(d.AnchoParam, e.AnchoVentana);
    if (e.ModoTiempoRespuesta) {
        // Position is not guarded: only sizes are refused when negative. In the example the panel
        // sits at 7010, 140 and is 4500 wide.
        d.Panel.arriba = e.ArribaGrilla + 20;
        d.Panel.izq = e.IzqGrilla + d.AnchoGrilla + 10;
        asignar(d.Panel.ancho, (d.AnchoDetalle - 100) - d.AnchoGrilla);
        asignar(d.Panel.alto, d.AltoGrilla);
        d.PanelVisible = true;
    } else {
        d.PanelVisible = false;
    }
    return d;
}

int DestinoCopiaEnter(int indice) {
    // The window's rule pairs an odd box below 6 with the next one; of those
    // pairs only 3 -> 4 is a from and to pair (the invoice date). 1 -> 2 would
    // put the number into the letter box and 5 -> 6 the hidden stock date into
    // the state box, so those two copy nothing.
    return indice == 3 ? 4 : -1;
}

QString TextoCopiaEnter(const QString& emisor, const QString& receptor) {
    // A receiver holding only blanks is replaced; the sender's text goes over untrimmed.
    return receptor.trimmed().isEmpty() ? emisor : receptor;
}

qint16 IndiceColumnaEncabezado(const GrillaFlex& grilla, const QString& cual) {
    const int columnas = grilla.Cols();
    // With one column or none, only column 0 could exist, and it is never matched, so 1 comes
    // back.
    if (columnas <= 1) return 1;
    const QString buscado = cual.trimmed();
    // A grid with no rows has no header to read and falls through to Cols.
    if (grilla.Rows() > 0) {
        for (int c = 1; c < columnas; ++c) {
            // With duplicate headers the leftmost match wins.
            if (grilla.TextMatrix(0, c).trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return qint16(c);
        }
    }
    // Cols is one past the last column, so it cannot be mistaken for a match.
    return qint16(columnas);
}

}  // namespace lumbra
