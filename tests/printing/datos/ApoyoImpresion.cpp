/*
 * Test fixture helpers that write voucher rows straight into the database as literal SQL, build
 * the workstation's print rows for them, and read those rows back. Comprobante, Observacion,
 * Tarea, Diario and Insumo each insert one row into their table, always with IDCOMPLEMENTO 0
 * except Comprobante, which takes it as a parameter. GenerarTodos then runs the print-row
 * generator over those vouchers. Filas and Tipos read the resulting AUX_MV_CPTE rows. Vouchers
 * must therefore be inserted before GenerarTodos, and GenerarTodos must run before Filas.
 */
#include "tests/printing/datos/ApoyoImpresion.h"

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "library/base/clsSistema.h"
#include "library/base/clsUtilidades.h"
#include "printing/datos/GeneraAuxiliar.h"

using namespace lumbra;

namespace prueba_impresion {

using prueba::Lit;

// The key the print rows are stored under (their USUARIO column), so Filas(false) sees only this
// workstation's rows.
QString BaseImpresion::Clave() const { return ClaveEquipo(); }

void BaseImpresion::Comprobante(const QString& tc, const QString& id, const QString& importe, const QString& moneda,
                                int complemento, const QString& condicionIva) {
    // The id is split by position: "000100000002A" gives SUCURSAL "0001", NUMERO "00000002" and
    // LETRA "A". The importe goes in unquoted, so it must already be SQL number text such as
    // 1234.56; the date and document are fixed.
    Ejecutar(
        QStringLiteral(
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, IMPORTE, MONEDA, "
            "CondicionIva, CodCpteAfip, documentotipo, documentonumero) VALUES (") +
        Lit(tc) + QLatin1Char(',') + Lit(id) + QLatin1Char(',') + QString::number(complemento) + QLatin1Char(',') +
        Lit(id.mid(0, 4)) + QLatin1Char(',') + Lit(id.mid(4, 8)) + QLatin1Char(',') + Lit(id.mid(12)) +
        QStringLiteral(",'20/03/2026',") + importe + QLatin1Char(',') + Lit(moneda) + QLatin1Char(',') +
        Lit(condicionIva) + QStringLiteral(",1,'80','20-12345678-3')"));
}

void BaseImpresion::Observacion(const QString& tc, const QString& id, const QString& tipo, const QString& texto) {
    Ejecutar(QStringLiteral(
                 "INSERT INTO MV_CPTE_OBSERV (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION) VALUES (") +
             Lit(tc) + QLatin1Char(',') + Lit(id) + QStringLiteral(",0,") + Lit(tipo) + QLatin1Char(',') + Lit(texto) +
             QLatin1Char(')'));
}

void BaseImpresion::Tarea(const QString& tc, const QString& id, const QString& idTarea, const QString& descripcion,
                          const QString& adicional, int minutos, const QString& valorHora, const QString& total,
                          const QString& sinIva) {
    // A null adicional is written as SQL NULL, while an empty but non-null one goes through Lit.
    // Amounts are inserted as raw SQL text.
    Ejecutar(
        QStringLiteral(
            "INSERT INTO MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, DESCRIPCION, descripcionadicional, "
            "HORAS, VALORHORA, TOTAL, valorHora_S_Iva) VALUES (") +
        Lit(tc) + QLatin1Char(',') + Lit(id) + QStringLiteral(",0,") + Lit(idTarea) + QLatin1Char(',') +
        Lit(descripcion) + QLatin1Char(',') + (adicional.isNull() ? QStringLiteral("NULL") : Lit(adicional)) +
        QLatin1Char(',') + QString::number(minutos) + QLatin1Char(',') + valorHora + QLatin1Char(',') + total +
        QLatin1Char(',') + sinIva + QLatin1Char(')'));
}

void BaseImpresion::Diario(const QString& tc, const QString& id, const QString& idTarea, const QString& observaciones,
                           int minutos) {
    Ejecutar(
        QStringLiteral(
            "INSERT INTO MV_DIARIOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdTarea, Descripcion, Observaciones, Minutos) "
            "VALUES (") +
        Lit(tc) + QLatin1Char(',') + Lit(id) + QStringLiteral(",0,") + Lit(idTarea) + QStringLiteral(",'Revisión',") +
        Lit(observaciones) + QLatin1Char(',') + QString::number(minutos) + QLatin1Char(')'));
}

// Each value is pasted in as raw SQL, so callers quote strings themselves. QMap iterates in key
// order, which keeps every column aligned with its value.
void BaseImpresion::Insumo(const QString& tc, const QString& id, const QMap<QString, QString>& columnas) {
    QString cols = QStringLiteral("TC, IDCOMPROBANTE, IDCOMPLEMENTO");
    QString vals = Lit(tc) + QLatin1Char(',') + Lit(id) + QStringLiteral(",0");
    for (auto it = columnas.begin(); it != columnas.end(); ++it) {
        cols += QStringLiteral(", ") + it.key();
        vals += QStringLiteral(", ") + it.value();
    }
    Ejecutar(QStringLiteral("INSERT INTO MV_CPTEINSUMOS (") + cols + QStringLiteral(") VALUES (") + vals +
             QLatin1Char(')'));
}

// The generator's result is reduced to its TC field; ids is the list handed to it as ListaID.
QString BaseImpresion::GenerarTodos(const QString& tipo, const QString& ids) {
    return GeneraAuxiliarComprobantes(
               {.TC = tipo, .ComplementoDesde = QStringLiteral("0"), .FilasTitulo = 3, .ListaID = ids})
        .TC;
}

QList<Fila> BaseImpresion::Filas(bool todas) {
    QList<Fila> r;
    clsDatos& d = Datos();
    QString sql = QStringLiteral("SELECT * FROM AUX_MV_CPTE");
    if (!todas) sql += QStringLiteral(" WHERE USUARIO = ") + Lit(Clave());
    sql += QStringLiteral(" ORDER BY ID");
    // Rows come in ID order, and the recordset is closed before returning so it does not stay open
    // on the database.
    RecordsetPtr rs = d.AbrirRecordset(sql, 0, 1);
    for (; !rs->Eof(); rs->MoveNext()) {
        Fila f;
        for (int i = 0; i < rs->FieldCount(); ++i)
            f.c.insert(rs->NombreCampo(i).toUpper(), Utilidades().TextoCampo(rs->Fields(i).Value()));
        r.append(f);
    }
    d.CerrarRecordset(rs);
    return r;
}

QStringList BaseImpresion::Tipos(bool todas) {
    QStringList r;
    // One TIPO per row, in the same ID order as Filas.
    for (const Fila& f : Filas(todas)) r.append(f["TIPO"]);
    return r;
}

}  // namespace prueba_impresion
