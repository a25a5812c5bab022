// The difference list page: one HTML file listing the pending differences
// that match the filters of the difference-control window, newest first, each
// row with four links (origin voucher, the difference's entry, change of
// state, modification) read back by the window's link handler.
//
// Database text shown in a cell is HTML-escaped and link values travel in the
// page link protocol's encoding (pages/VinculoPagina.h): ordinary values come
// out exactly as stored. Filter values go into the statement with their
// apostrophes doubled, and state codes must be whole numbers.
#pragma once

#include "frame/RegistraError.h"
#include "pages/MarcoPagina.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lumbra::diferencias {

// The filters of the list, as the window hands them over (already trimmed by
// the window; every test here is an exact comparison with "").
struct FiltroDiferencias {
    QString Fecha_Desde, Fecha_Hasta;
    QString Cuenta_Desde, Cuenta_Hasta;  // the range applies only when Cuenta_Desde is set
    QString NombreLike;                  // exact, or a pattern with "*" or "%"
    QString Tc_Origen, Suc_Origen, Numero_Origen, Letra_Origen;
    QStringList Estados;  // state codes "0" to "4"; empty = every state
};

// The WHERE text of the list (" where mv_asientos.tc='NCPE' AND ...").
// Raises ErrorLibreria 13 when a state code is not a whole number.
QString CondicionListaDiferencias(const FiltroDiferencias& f);
// The whole statement of the list.
QString SqlListaDiferencias(const FiltroDiferencias& f);

// The page class of the difference control: the frame of MarcoPagina plus the
// list page and the account-level methods.
class clsCtrlDiff_HTM : public lumbra::clsCtrlDiff_HTM {
public:
    // Writes the list page into strNombreArchivo (replaced). Subtitulo is
    // accepted and not used. Failures go to `reportar` under "Generar" (4
    // retries the step, 5 goes on, anything else leaves); a half-written page
    // stays on disk. Without a reporter the frame's RegistraError asks.
    void writeHTML(const QVariant& strNombreArchivo, const QVariant& Titulo, const QVariant& Subtitulo,
                   const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                   const QString& Cuenta_Hasta, const QString& NombreLike, const QString& Tc_Origen,
                   const QString& Suc_Origen, const QString& Numero_Origen, const QString& Letra_Origen,
                   const QStringList& Estados) const;
    // The same with the filters gathered, the date of the page head given and
    // the reporter chosen.
    void EscribirLista(const QString& archivo, const QString& titulo, const FiltroDiferencias& filtro, const QDate& hoy,
                       FuncionReportar reportar = {}) const;

    // The level of an account code judged by its length against the level
    // ends of the chart of accounts (read afresh on every call): the level's
    // background colour, and the code lengths of the next narrower and the
    // next wider level.
    QString ObtenerColorNivel(const QString& Cuenta) const;
    qint16 ObtenerProximaCuenta(const QString& Cuenta) const;
    qint16 ObtenerAnteriorCuenta(const QString& Cuenta) const;
};

}  // namespace lumbra::diferencias
