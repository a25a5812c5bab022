// The rules of the difference-control window: its filter boxes and state
// list, the dates of the current period, the check of the account boxes, the
// list of differences, the printout of an entry, and what a link of the list
// page asks for (change of state, origin voucher, entry, modification).
//
// The window (accounting/diferencias/ui) only moves texts between its
// controls and these routines; everything here runs without windows.
#pragma once

#include "accounting/diferencias/ListaDiferencias.h"
#include "frame/RegistraError.h"
#include "library/base/Moneda.h"
#include "library/datos/clsDatos.h"
#include "pages/VinculoPagina.h"
#include "pages/enlaces/RuteoVinculos.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace lumbra::diferencias {

// ---- Controls -----------------------------------------------------------

// One filter box: data field, lookup tag, maximum length, label.
struct CajaFiltro {
    const char* Campo;
    const char* Tag;
    int Largo;
    const char* Etiqueta;
};
// The nine filter boxes of txtFields, by index.
const std::array<CajaFiltro, 9>& CajasFiltro();

// The five items of the state list: caption, blanks, the state code as the
// last character (113, 99, 103, 105 and 120 characters).
const QStringList& ItemsListaEstados();
// The codes of the ticked items: the last four characters of each, trimmed,
// in list order.
QStringList CodigosTildados(const QStringList& items, const QList<bool>& tildados);

// The list's filter out of the boxes' texts (by data field, trimmed) and the
// state codes.
FiltroDiferencias FiltroDeCajas(const std::function<QString(const QString& campo)>& texto, const QStringList& estados);

// The frame's message for a date filter box whose text is not a date
// ("Fecha Desde Incorrecta , Campo : FECHA", or "Fecha Hasta ..." for the
// to-date); "" for a date or an empty box. The list is not loaded while a
// box is refused: the server would find no row, or refuse the text.
QString MensajeFechaFiltro(const QString& texto, bool desde);

// The window's title ("Control de Diferencias").
QString ObtenerTitulo();
// The list page in the work folder: `carpeta` & "CtrlDIFF.htm".
QString ArchivoPaginaLista(const QString& carpeta);
// The private work folder of the pages, ending in "/"; raises ErrorLibreria
// 75 when it cannot be had.
QString CarpetaTrabajoDiferencias();

// ---- Dates of the current period ------------------------------------------

QString SqlFechasPeriodo(qint16 periodo);
// The from and to dates of the period as text; false (dates empty) when the
// period has no row or the read failed, after the failure was put to
// `reportar` under "AsignarDatos" (library reporter when empty).
bool LeerFechasPeriodo(qint16 periodo, QString& desde, QString& hasta, FuncionReportar reportar = {});

// ---- Account boxes ----------------------------------------------------------

// Whether the box with data field `campo` is checked on leaving (the two
// account boxes).
bool EsCajaCuenta(const QString& campo);
// Checks an account box: found by code or optional code, the box gets the
// code; not found, the information box "La cuenta ingresada es inexistente."
// ("Aviso al operador...") and false. A failure of the look-up ends the check
// with an empty information box and counts as valid.
bool ValidarCuentaFiltro(QString& texto, const FuncionMensaje& mensaje = {});

// ---- Entry printout -----------------------------------------------------------

QString FormulaSeleccionAsientos(const QString& TC, const QString& Sucursal, const QString& Numero,
                                 const QString& letra, const QString& Mes_Operativo, const QString& AsientoActual,
                                 const QString& Periodo);
// Prints the entry through the report "Asientos": the print dialog first
// (`dialogo` answers whether it was accepted; none means accepted), then the
// printer destination, the selection, the connection text and the company's
// formulas. Failures of the report object reach the caller.
void ImprimirAsientos(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& letra,
                      const QString& Mes_Operativo, const QString& AsientoActual, const QString& Periodo,
                      const std::function<bool()>& dialogo = {});

// ---- Links of the list page ------------------------------------------------------

enum class AccionLista { Seguir, CambioEstado, Origen, Asiento, Modificar };

struct VinculoLista {
    AccionLista Accion = AccionLista::Seguir;
    VinculoPagina Vinculo;   // the values the link carries (decoded)
    DestinoVinculo Destino;  // Origen and Asiento: the window to open
};
// What a navigation of the list's browser asks for. A link missing one of
// its markers opens nothing (and is still cancelled).
VinculoLista LeerVinculoLista(const QString& url);

// The window that shows an origin voucher of type `tc`.
DestinoVinculo RutaOrigen(const QString& tc, const QString& cpteOrigen, const QString& cuenta);

// ---- Modification of a stored entry ------------------------------------------

// The row that gives a modified entry its ceiling, and which road it takes.
struct FilaTope {
    bool Hallada = false;
    bool CaminoOrigen = true;  // false: the blank-origin road
    Moneda CabImporte;
    QString NumeroAsiento;
};
QString CondicionFilaTope(const VinculoPagina& v, QString& columnaClave);
FilaTope BuscarFilaTope(clsDatos& datos, const VinculoPagina& v);

// The condition of a voucher's entry rows, " WHERE TC... AND SUCURSAL = '...'
// AND NUMERO ='...' AND LETRA...": type and letter found whichever form the
// rows hold them in (right-aligned to four or as typed).
QString CondicionDiferencia(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra);

// The statements that replace the stored entry, in order (without BEGIN,
// COMMIT or the entry's own script).
QStringList BorradoModificacion(const VinculoPagina& v, bool caminoOrigen);
// The batch that replaces the entry once its rows are locked and found
// unchanged, as one text: the deletes and the entry's script, each ended by
// CR LF. The modification runs exactly this text inside its transaction.
QString LoteModificacion(const VinculoPagina& v, bool caminoOrigen, const QString& sqlTemp);

// What the stored rows of a difference look like, to tell whether another
// user changed them since they were read.
QString HuellaDiferencia(clsDatos& datos, const QString& tc, const QString& sucursal, const QString& numero,
                         const QString& letra);

// The text shown when another user changed the difference first.
QString MensajeConcurrencia();

struct ResultadoModificacion {
    bool Hecha = false;
    QString Error;  // the first error's description, or the concurrency text
};
// Replaces the entry in one transaction: locks the difference's rows, checks
// they still are as `huella` says, deletes what the entry replaces and runs
// its script; COMMIT when no statement failed, else ROLLBACK.
ResultadoModificacion EjecutarModificacion(clsDatos& datos, const VinculoPagina& v, bool caminoOrigen,
                                           const QString& sqlTemp, const QString& huella);

// A code as the key columns store it: trimmed, right-aligned to four.
QString Codigo4(const QString& codigo);

}  // namespace lumbra::diferencias
