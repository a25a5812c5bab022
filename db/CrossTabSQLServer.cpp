// KV_CrossTabOT on SQL Server: the statement as the suite's procedure opens
// it (the text the system writes, run as it is), and that procedure's script.
#include "db/CrossTab.h"
#include "db/Procedimientos.h"

namespace lumbra::db {

namespace detalle {

namespace {

// The SQL Server form of the cross-tab: each state gets its own SUM over a test of the code, and
// the grouped states are matched to the work orders by type and number.
class SQLServer final : public CrossTabDelMotor {
public:
    QString Sentencia(const QStringList& codigosEstado, const QString& condicion) const override {
        QStringList cuentas, campos;
        // For the code at index i, the lambda returns the condition a state row must meet to be
        // counted for that code, written as an equality with the code as a literal.
        CuentaPorEstado(
            codigosEstado, [&](int i) { return QStringLiteral("s.idestado = ") + LiteralSQL(codigosEstado[i]); },
            cuentas, campos);
        // The subquery groups every row of MV_STATUS, of any voucher type, by type and number, so
        // the match needs both columns, and one work order's type and number pick at most one
        // group.
        return ArmarCrossTab(campos, QStringLiteral("s.tc, s.idcomprobante"), cuentas,
                             QStringLiteral(" FROM MV_STATUS s GROUP BY s.tc, s.idcomprobante) e"
                                            " ON e.tc = b.TC AND e.idcomprobante = b.IDCOMPROBANTE"),
                             condicion);
    }
};

}  // namespace

const CrossTabDelMotor& CrossTabSQLServer() {
    // Constructed on the first call only and shared by every later caller; the language makes that
    // first construction thread-safe.
    static const SQLServer f;
    return f;
}

}  // namespace detalle

using namespace detalle;

QString ProcedimientoCrossTabSqlServer() {
    QStringList campos;
    // Each fixed leading field becomes its expression AS its name, both read from the shared table
    // as Latin-1 text.
    for (const CampoFijo& c : kCamposIniciales)
        campos << QString::fromLatin1(c.expresion) + QStringLiteral(" AS ") + QString::fromLatin1(c.nombre);
    const QString iniciales = campos.join(QStringLiteral(", "));
    // The procedure numbers the states in cursor order: codes that read as integers after trimming
    // come first by value, then the rest by trimmed text, so '  2', ' 10', '  A' become E1, E2,
    // E3. Each Ei is returned twice, under the code and under SUM_ plus the code, and is 0 when
    // the work order has no group. A blank condition adds no WHERE. arg fills %1 to %3 with the
    // leading fields and the final field's expression and name.
    return QStringLiteral(
               "CREATE OR ALTER PROCEDURE dbo.KV_CrossTabOT\n"
               "  @Condicion NVARCHAR(MAX) = N''\n"
               "AS\n"
               "BEGIN\n"
               "  SET NOCOUNT ON;\n"
               "  -- The condition comes and runs as Unicode text: a character typed in a\n"
               "  -- search box that the code page would make an apostrophe stays itself.\n"
               "  -- One column per state (its code) and its mark (SUM_ + code), in the\n"
               "  -- order of the state numbers.\n"
               "  DECLARE @campos NVARCHAR(MAX) = N'', @cuentas NVARCHAR(MAX) = N'', @sql NVARCHAR(MAX);\n"
               "  DECLARE @codigo VARCHAR(4), @i INT = 0, @e NVARCHAR(20);\n"
               "  DECLARE estados CURSOR LOCAL FAST_FORWARD FOR\n"
               "    SELECT CODIGOESTADO FROM dbo.TA_STATUS\n"
               "     ORDER BY CASE WHEN TRY_CAST(LTRIM(RTRIM(CODIGOESTADO)) AS INT) IS NULL THEN 1 ELSE 0 END,\n"
               "              TRY_CAST(LTRIM(RTRIM(CODIGOESTADO)) AS INT), LTRIM(RTRIM(CODIGOESTADO));\n"
               "  OPEN estados;\n"
               "  FETCH NEXT FROM estados INTO @codigo;\n"
               "  WHILE @@FETCH_STATUS = 0\n"
               "  BEGIN\n"
               "    SET @i = @i + 1;\n"
               "    SET @e = N'E' + CAST(@i AS NVARCHAR(10));\n"
               "    SET @cuentas = @cuentas + N', SUM(CASE WHEN s.idestado = ''' + REPLACE(@codigo, '''', '''''') + N''' THEN 1 ELSE 0 END) AS ' + @e;\n"
               "    SET @campos = @campos + N', COALESCE(e.' + @e + N', 0) AS ' + QUOTENAME(@codigo)\n"
               "                          + N', COALESCE(e.' + @e + N', 0) AS ' + QUOTENAME('SUM_' + @codigo);\n"
               "    FETCH NEXT FROM estados INTO @codigo;\n"
               "  END\n"
               "  CLOSE estados;\n"
               "  DEALLOCATE estados;\n"
               "  SET @sql = N'SELECT %1' + @campos + N', %2 AS %3'\n"
               "           + N' FROM dbo.VT_KV_OT b LEFT JOIN (SELECT s.tc, s.idcomprobante' + @cuentas\n"
               "           + N' FROM dbo.MV_STATUS s GROUP BY s.tc, s.idcomprobante) e'\n"
               "           + N' ON e.tc = b.TC AND e.idcomprobante = b.IDCOMPROBANTE';\n"
               "  IF LTRIM(RTRIM(ISNULL(@Condicion, ''))) <> ''\n"
               "    SET @sql = @sql + N' WHERE b.IDCOMPROBANTE IN (SELECT f.IdComprobante FROM dbo.VT_KV_OTESTADOS f WHERE '\n"
               "             + @Condicion + N')';\n"
               "  SET @sql = @sql + N' ORDER BY b.IDCOMPROBANTE';\n"
               "  EXEC sp_executesql @sql;\n"
               "END")
        .arg(iniciales, QString::fromLatin1(kCampoFinal.expresion), QString::fromLatin1(kCampoFinal.nombre));
}

}  // namespace lumbra::db
