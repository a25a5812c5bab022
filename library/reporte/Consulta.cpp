/*
 * Turns a report definition, the caller's selection, sort items and equality filters into a single
 * parameterised SELECT, and serves the recordset opened from it as a Filas stream. ArmarConsulta
 * resolves each view through Definicion::Vista and checks each field with NombreValido, then
 * writes both as bracketed identifiers. Bound values are appended to ConsultaSQL::valores in the
 * same order as their "?" placeholders appear in the text. AbrirFilas hands the text and values to
 * clsDatos and wraps the result.
 */
#include "library/reporte/Consulta.h"

#include "library/datos/clsDatos.h"

namespace lumbra::reporte {

namespace {

// Brackets a name and doubles any closing bracket inside it, so "a]b" becomes "[a]]b]".
QString Corchetes(const QString& n) {
    return QLatin1Char('[') + QString(n).replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
}

// The first Siguiente reads the row the recordset is on without moving. Each later call moves
// first and then reads. Columns 0 to n_-1 are read by index into a row resized to n_.
class FilasRecordset : public Filas {
public:
    FilasRecordset(RecordsetPtr rs, size_t columnas) : rs_(std::move(rs)), n_(columnas) {}
    bool Siguiente(std::vector<QVariant>& fila) override {
        if (!primero_) rs_->MoveNext();
        primero_ = false;
        if (rs_->Eof()) return false;
        fila.resize(n_);
        for (size_t i = 0; i < n_; ++i) fila[i] = rs_->ValorCampo(int(i));
        return true;
    }

private:
    RecordsetPtr rs_;
    size_t n_;
    bool primero_ = true;
};

}  // namespace

ConsultaSQL ArmarConsulta(const Definicion& def, const NodoSeleccion* seleccion, const std::vector<ItemOrden>& orden,
                          const Filtros& filtros) {
    // Maps a view name to the declared view's own spelling, matched case-insensitively. Throws
    // when the definition does not declare it.
    auto vista = [&](const QString& v) -> QString {
        const VistaDatos* d = def.Vista(v);
        if (!d)
            throw ErrorLibreria{ErrorReporte,
                                QStringLiteral("La vista %1 no figura en el reporte %2").arg(v, def.titulo),
                                QStringLiteral("Reporte")};
        return d->nombre;
    };
    // Checks the field name before it is put into the SQL text, then qualifies it as
    // [view].[field].
    auto columna = [&](const QString& v, const QString& c) {
        if (!NombreValido(c))
            throw ErrorLibreria{ErrorReporte, QStringLiteral("Nombre de campo no válido: %1").arg(c),
                                QStringLiteral("Reporte")};
        return Corchetes(vista(v)) + QLatin1Char('.') + Corchetes(c);
    };
    ConsultaSQL r;
    QStringList campos;
    for (size_t i = 0; i < def.campos.size(); ++i)
        campos.append(columna(def.campos[i].Vista, def.campos[i].Campo) + QStringLiteral(" AS c") + QString::number(i));
    // With no fields, a constant column keeps the SELECT valid.
    if (campos.isEmpty()) campos.append(QStringLiteral("1 AS c0"));
    // The first view is the FROM base and carries no links. Every later view is joined ON its
    // links to views declared before it.
    QString desde = Corchetes(def.vistas.front().nombre);
    for (size_t i = 1; i < def.vistas.size(); ++i) {
        const VistaDatos& v = def.vistas[i];
        QStringList on;
        for (const auto& en : v.enlaces)
            on.append(Corchetes(v.nombre) + QLatin1Char('.') + Corchetes(en.first) + QStringLiteral(" = ") +
                      columna(en.second.Vista, en.second.Campo));
        desde += (v.izquierda ? QStringLiteral(" LEFT JOIN ") : QStringLiteral(" INNER JOIN ")) + Corchetes(v.nombre) +
                 QStringLiteral(" ON ") + on.join(QStringLiteral(" AND "));
    }
    QStringList donde;
    // The selection's condition comes first, so any values it adds to r.valores precede the
    // filters' values, matching placeholder order.
    if (seleccion) donde.append(CondicionSQL(*seleccion, columna, r.valores));
    for (const auto& f : filtros) {
        // An invalid or null filter value becomes IS NULL, because "= ?" bound to NULL matches no
        // row. No value is bound in that case.
        if (!f.second.isValid() || f.second.isNull()) {
            donde.append(columna(f.first.Vista, f.first.Campo) + QStringLiteral(" IS NULL"));
        } else {
            donde.append(columna(f.first.Vista, f.first.Campo) + QStringLiteral(" = ?"));
            r.valores.append(f.second);
        }
    }
    QStringList ordenar;
    // Group fields sort first so each group's rows are contiguous. The caller's items follow, then
    // the definition's own order.
    for (const Grupo& g : def.grupos) ordenar.append(columna(g.campo.Vista, g.campo.Campo));
    for (const ItemOrden& o : orden)
        ordenar.append(columna(o.vista, o.campo) + (o.descendente ? QStringLiteral(" DESC") : QString()));
    for (const OrdenDatos& o : def.orden)
        ordenar.append(columna(o.campo.Vista, o.campo.Campo) + (o.descendente ? QStringLiteral(" DESC") : QString()));
    r.sql = QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + desde;
    if (!donde.isEmpty()) r.sql += QStringLiteral(" WHERE ") + donde.join(QStringLiteral(" AND "));
    if (!ordenar.isEmpty()) r.sql += QStringLiteral(" ORDER BY ") + ordenar.join(QStringLiteral(", "));
    return r;
}

std::unique_ptr<Filas> AbrirFilas(clsDatos& datos, const ConsultaSQL& consulta, size_t columnas) {
    return std::make_unique<FilasRecordset>(datos.AbrirRecordsetParametros(consulta.sql, consulta.valores), columnas);
}

}  // namespace lumbra::reporte
