// From-to filter ranges turned into a WHERE clause.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace lumbra {

struct RangoFiltro {
    QString Desde;       // lower bound; blank = none
    QString Hasta;       // upper bound; blank = none
    QString Campo;       // column or column expression
    qint16 Tipo = 0;     // ADO type code, or 1000 (integer conversion of a text column)
    bool Marca = false;  // caller's own use
};

// Type codes.
inline constexpr qint16 TipoRangoFecha = 7;
inline constexpr qint16 TipoRangoEntero64 = 20;
inline constexpr qint16 TipoRangoEntero16 = 2;
inline constexpr qint16 TipoRangoMoneda = 6;
inline constexpr qint16 TipoRangoSimple = 4;
inline constexpr qint16 TipoRangoDoble = 5;
inline constexpr qint16 TipoRangoConvertirEntero = 1000;
inline constexpr qint16 TipoRangoTexto = 129;

// Builds " Where cond  AND cond ..." from the ranges that have a bound. On a
// failed check `mensaje` receives the message and `textoWhere` the conditions
// gathered so far (no head). A numeric bound that is not a number of its kind
// raises ErrorLibreria (13 type mismatch, 6 overflow); an empty list raises 9.
void ArmaWhereRangos(const QList<RangoFiltro>& rangos, QString& textoWhere, QString& mensaje, bool recortarCampo,
                     bool duplicarComillas);

}  // namespace lumbra
