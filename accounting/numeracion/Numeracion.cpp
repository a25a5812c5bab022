/*
 * Picks, proposes and checks voucher and entry numbers against the numbering books in V_TA_CPTE
 * and the stored vouchers and entries. Obtener_Nro_Comprobante maps the type through TCNumeracion
 * and asks Obtener_Nro_Comprobante_Contable for the book's number. With Verificar it then moves
 * that number past stored ones through MoverPorIdComprobante, ExisteAsiento and SiguienteAlUltimo.
 * The global ControlTalonario is shared state: the book picker and ValidaNumeroComprobante both
 * write it, and the validator rereads its book by it. Steps wrapped in a ControlErrores send
 * failures to the library's reporter, while ObtienePeriodo, ExisteAsiento and
 * ValidaNumeroComprobante let data errors reach the caller.
 */
#include "accounting/numeracion/Numeracion.h"

#include "accounting/numeracion/Apoyo.h"
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/Formato.h"
#include "frame/RegistraError.h"
#include "library/base/ConversionVB.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/EstadoProceso.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"
#include "lookups/BuscarRegistro.h"

#include <QRegularExpression>

#include <cmath>

namespace lumbra {

using numeracion::Abrir;
using numeracion::Cerrar;
using numeracion::ConCeros;
using numeracion::ReportadorLibreria;
using numeracion::TextoRecortado;
using numeracion::ValCampo;
using numeracion::Valor;

// Talonario of the book last taken or matched. ValidaNumeroComprobante keeps the previous value
// when no book's range holds the number, so results can depend on earlier calls.
qint32 ControlTalonario = 0;

namespace {
// Hands the global to RegistrarEstado under its own name; the unused flag only forces that call
// during static initialization.
[[maybe_unused]] const bool kEstadoTalonario = RegistrarEstado(QStringLiteral("ControlTalonario"), ControlTalonario);
}  // namespace

namespace {

QString Codigo4(const QString& tc) { return Utilidades().FormatoCodigo(tc.trimmed(), 4); }

// A recordset is empty only when it is both before the first row and past the last.
bool Vacio(Recordset& rs) { return rs.BOF() && rs.Eof(); }

}  // namespace

// ---------------------------------------------------------------------------
// Numbering books

NumeroComprobante Obtener_Nro_Comprobante_Contable(const PedidoNumeroContable& pedido) {
    // The result starts as a copy of Partida, and the references below alias its fields. Any field
    // no step sets comes back as the caller gave it, including on an early return.
    NumeroComprobante r = pedido.Partida;
    const QString& TC = pedido.TC;
    const QString& Fecha = pedido.Fecha;
    const QString& UnidadNegocio = pedido.UnidadNegocio;
    QString& Sucursal = r.Sucursal;
    QString& Numero = r.Numero;
    QString& Letra = r.Letra;
    // Each h(...) step reports its own failure; h.Abandonado() is then checked to stop with the
    // values reached so far.
    ControlErrores h(QStringLiteral("Obtener_Nro_Comprobante_Contable"), ReportadorLibreria());
    const clsUtilidades& u = Utilidades();
    const QString tc = TC.trimmed();
    // The type goes between apostrophes in every book query.
    const QString tc4 = Apostrofes(Codigo4(TC));
    bool agotado = false;
    QString condicionLibro;
    RecordsetPtr rs;

    // The user's default branch and letter for the sales and work-order types.
    if (u.EnLista(tc, "OT", "FC", "NC", "ND") && Sucursal.trimmed().isEmpty()) {
        RecordsetPtr usuario;
        bool hay = false;
        h([&] {
            hay = BuscarRegistro(QStringLiteral("TA_Usuarios"), UsuarioLogeado, QStringLiteral("Nombre"), &usuario,
                                 adTexto, QString(), true);
        });
        if (hay)
            h([&] {
                const QString sucot = TextoCampo(*usuario, QStringLiteral("sucot"));
                if (!sucot.isEmpty() && sucot != u"0000") {
                    Sucursal = QStringLiteral("*") + sucot;
                    if (!TextoRecortado(*usuario, QStringLiteral("letot")).isEmpty())
                        Letra = TextoCampo(*usuario, QStringLiteral("letot"));
                }
            });
        Cerrar(usuario);
    }
    if (h.Abandonado()) return r;

    // From here on the letter is never empty; "X" is the default when nothing asked or found one.
    if (Letra.trimmed().isEmpty()) Letra = QStringLiteral("X");

    // "*B": only the books that serve the letter.
    if (Letra.trimmed().size() > 1 && Letra.trimmed().startsWith(QLatin1Char('*'))) {
        Letra = Letra.trimmed().mid(1);
        condicionLibro = QStringLiteral(" AND (LETRAs LIKE('%") + Apostrofes(Letra) + QStringLiteral("%')) ");
    }

    // "*0002": only the books of that letter-A branch, when there are any.
    if (Sucursal.trimmed().size() > 1 && Sucursal.trimmed().startsWith(QLatin1Char('*'))) {
        // This condition replaces any letter condition set just above. It always filters on the
        // A_SUC_DEFAULT column, whatever the letter.
        Sucursal = Sucursal.trimmed().mid(1);
        condicionLibro = QStringLiteral(" AND A_SUC_DEFAULT = '") + Apostrofes(Sucursal) + QStringLiteral("'");
        h([&] {
            // This local r is a recordset that shadows the result. It only tests whether the
            // branch filter matches any book; with no match the filter is dropped and Sucursal
            // keeps the stripped value, e.g. "0002".
            RecordsetPtr r = Abrir(QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = '") + tc4 +
                                   QStringLiteral("' ") + condicionLibro);
            const bool sinFilas = r->Eof();
            Cerrar(r);
            if (sinFilas) condicionLibro.clear();
        });
    }

    // The books of the type, of the unit or of every unit; without any, of
    // the type alone.
    bool sinLibros = false;
    // Books come in TALONARIO order, so the loop below takes the lowest-numbered eligible book. A
    // unit matches its own books and those with no unit.
    h([&] {
        Cerrar(rs);
        if (UnidadNegocio.trimmed().isEmpty()) {
            rs = Abrir(QStringLiteral("SELECT * FROM V_TA_CPTE   WHERE CODIGO = '") + tc4 + QStringLiteral("'") +
                       condicionLibro + QStringLiteral(" ORDER BY TALONARIO"));
        } else {
            rs = Abrir(QStringLiteral("SELECT * FROM V_TA_CPTE WHERE  CODIGO = '") + tc4 +
                       QStringLiteral("' AND (UNEGOCIO = '") + Apostrofes(u.FormatoCodigo(UnidadNegocio, 4)) +
                       QStringLiteral("' OR (UNEGOCIO = '' OR UNEGOCIO is null) ) ") + condicionLibro +
                       QStringLiteral("  ORDER BY TALONARIO"));
        }
    });
    h([&] {
        // The retry for the type alone drops the letter or branch condition as well.
        if (rs && rs->Eof() && !UnidadNegocio.trimmed().isEmpty()) {
            Cerrar(rs);
            rs = Abrir(QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = '") + tc4 +
                       QStringLiteral("' ORDER BY TALONARIO"));
        }
        sinLibros = !rs || rs->Eof();
    });
    if (h.Abandonado()) {
        Cerrar(rs);
        return r;
    }

    // A type with no book at all: branch and number "1", letter "X". NroHasta and
    // ModificaNumeracion keep Partida's values.
    if (sinLibros) {
        Sucursal = QStringLiteral("1");
        Numero = QStringLiteral("1");
        Letra = QStringLiteral("X");
        Cerrar(rs);
        return r;
    }

    bool tomado = false;
    // Walks the books until one is taken, a step fails or the rows end. Books that are exhausted,
    // expired or of another branch are passed over.
    while (!tomado && rs && !rs->Eof()) {
        const bool sigue = h([&] {
            const QVariant letras = rs->Fields(QStringLiteral("Letras")).Value();
            // Outside OT, a book whose Letras does not contain the current letter switches Letra
            // to its first letter. The switch stays in effect for the books after it.
            if (!letras.isNull() && !letras.toString().contains(Letra, Qt::CaseInsensitive) &&
                tc.compare(u"OT", Qt::CaseInsensitive) != 0)
                Letra = letras.toString().left(1);
            if (Letra.trimmed().isEmpty()) Letra = QStringLiteral("X");
            const QString l = Letra.trimmed();
            const double ultimo = ValCampo(*rs, l + QStringLiteral("_ULTIMO_NRO"));
            const double hasta = ValCampo(*rs, l + QStringLiteral("_NRO_HASTA"));
            // Example: ULTIMO 500 with HASTA 500 marks the book exhausted and returns; the loop
            // then moves to the next book.
            if (!(ultimo < hasta)) {
                agotado = true;
                return;
            }
            if (!Fecha.isEmpty()) {
                const QString vence = TextoRecortado(*rs, QStringLiteral("Vence") + Letra);
                // The dates are compared as text. A book skipped here is not marked exhausted.
                if (!vence.isEmpty() && Fecha > vence) return;
            }
            const double sucursalLibro = ValCampo(*rs, l + QStringLiteral("_SUC_DEFAULT"));
            // For FC, OT and PR an asked branch must equal the book's default branch numerically:
            // "0002" rejects a book whose branch is 3.
            if (u.EnLista(tc, "FC", "OT", "PR") && !Sucursal.trimmed().isEmpty() && sucursalLibro != Val(Sucursal))
                return;
            Sucursal = ConCeros(sucursalLibro, 4);
            // The number given is the book's last number, not the next one. For example, 41 gives
            // "00000041", and 0 gives "00000001".
            Numero = ConCeros(ultimo, 8);
            r.NroHasta = ConCeros(hasta, 8);
            if (Val(Numero) == 0) Numero = QStringLiteral("00000001");
            ControlTalonario = CInt(ValCampo(*rs, QStringLiteral("Talonario")));
            r.ModificaNumeracion = ValorLogico(TextoCampo(*rs, QStringLiteral("Modificanumeracion")), true);
            agotado = false;
            tomado = true;
        });
        // A failed step stops the walk, as does a failed MoveNext.
        if (!sigue || tomado) break;
        if (!h([&] { rs->MoveNext(); })) break;
    }
    if (!h.Abandonado()) {
        Letra = Letra.trimmed();
        // The operator is told only when no book was taken and some book was exhausted, because
        // taking a book resets the flag.
        if (agotado)
            MostrarMensaje(
                QStringLiteral("Todos los talonarios del comprobante ") + TC +
                    QStringLiteral(
                        " se encuentran utilizados, debe dar de alta un nuevo talonario para el comprobante ") +
                    TC,
                EstiloAceptar, NombreEjecutable());
    }
    Cerrar(rs);
    return r;
}

// ---------------------------------------------------------------------------
// Registration type, entry number, fiscal period

QString ObtieneTipoRegCont(const QString& TC) {
    ControlErrores h(QStringLiteral("ObtieneTipoRegCont$"), ReportadorLibreria());
    QString resultado;
    RecordsetPtr rs, subdiario;
    QVariant codigo;
    bool hay = false;
    // A type with no row in MA_SUBDIARIOSCOMPROBANTES yields four blanks. If this read fails,
    // resultado stays "".
    h([&] {
        rs = Abrir(QStringLiteral("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES  with(nolock)  WHERE TC = '") +
                   Apostrofes(Codigo4(TC)) + QStringLiteral("'"));
        hay = !rs->Eof();
        if (!hay) resultado = QStringLiteral("    ");
    });
    if (hay)
        h([&] {
            codigo = rs->Fields(QStringLiteral("Subdiario")).Value();
            // A null Subdiario raises ErrUsoDeNull inside the step, so it is reported and
            // resultado stays "".
            if (codigo.isNull()) LanzarErrorRuntime(ErrUsoDeNull, QString(), QStringLiteral("ObtieneTipoRegCont"));
            subdiario = Abrir(QStringLiteral("SELECT * FROM MA_SUBDIARIOS  with(nolock)  WHERE CODIGO = '") +
                              Apostrofes(TextoValor(codigo)) + QStringLiteral("'"));
            // The code returned is the one read from the type's row; MA_SUBDIARIOS only confirms
            // that the code exists.
            resultado = subdiario->Eof() ? QStringLiteral("    ") : TextoCampo(*rs, QStringLiteral("Subdiario"));
        });
    Cerrar(subdiario);
    Cerrar(rs);
    return resultado;
}

qint32 ValidaTCRegistraciones(const QVariant& MesOperativo, const QVariant& Periodo, const QVariant& TipoReg) {
    ControlErrores h(QStringLiteral("ValidaTCRegistraciones"), ReportadorLibreria());
    QString mes, condicion;
    qint64 numero = 0;
    RecordsetPtr rs, rsCosto;
    h([&] {
        mes = TextoValor(MesOperativo);
        // The month goes into the statement as it is: only a plain number may.
        static const QRegularExpression numeroSimple(QStringLiteral("^\\s*[+-]?[0-9]+(\\.[0-9]+)?\\s*$"));
        if (!numeroSimple.match(mes).hasMatch()) ErrorTipos(QStringLiteral("ValidaTCRegistraciones"));
        // The period goes into the SQL as the text of a Moneda; the month goes in as it was given
        // after the check above.
        const QString periodo = Moneda::DesdeDouble(Val(TextoValor(Periodo))).TextoSQL();
        const QString tipo = TextoValor(TipoReg).trimmed();
        // A blank registration type matches both the untyped rows ('') and the type built from
        // QChar(0x00FF) and "RS".
        if (!tipo.isEmpty())
            condicion =
                QStringLiteral(" AND TIPO_REG = '") + Apostrofes(tipo) + QStringLiteral("' AND PERIODO = ") + periodo;
        else
            condicion = QStringLiteral(" AND (TIPO_REG = '") + QChar(0x00FF) + QStringLiteral("RS") +
                        QStringLiteral("' OR TIPO_REG = '') AND PERIODO = ") + periodo;
    });
    h([&] {
        // Next number is the month's highest entry plus one, or 1 when there is none. Example: 120
        // gives 121.
        rs = Abrir(QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM ") +
                   QStringLiteral("@ADMIN_MV_ASIENTOS") + QStringLiteral(" WITH(NOLOCK) WHERE MES_OPERATIVO = ") + mes +
                   condicion);
        if (!rs->Eof() && !rs->Fields(QStringLiteral("Nro_Asiento")).EsNulo())
            numero = ValorMoneda(rs->Fields(QStringLiteral("Nro_Asiento")).Value()).ParteEntera() + 1;
        else
            numero = 1;
        Cerrar(rs);
    });
    bool usado = false;
    // The cost-center entries are numbered from the same counter. If they already hold the
    // proposed number, the proposal jumps past their highest: 121 taken with a maximum of 125
    // gives 126.
    h([&] {
        rsCosto =
            Abrir(QStringLiteral("SELECT [NUMERO ASIENTO] AS [NRO_ASIENTO] FROM ") +
                  QStringLiteral("@ADMIN_MV_ASIENTOSCCOSTO") + QStringLiteral(" WITH(NOLOCK) WHERE MES_OPERATIVO = ") +
                  mes + condicion + QStringLiteral(" AND [NUMERO ASIENTO] = ") + QString::number(numero));
        usado = !rsCosto->Eof() && !rsCosto->Fields(QStringLiteral("Nro_Asiento")).EsNulo();
        Cerrar(rsCosto);
    });
    if (usado)
        h([&] {
            rsCosto = Abrir(QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM ") +
                            QStringLiteral("@ADMIN_MV_ASIENTOSCCOSTO") +
                            QStringLiteral(" WITH(NOLOCK) WHERE MES_OPERATIVO = ") + mes + condicion);
            if (!rsCosto->Eof() && !rsCosto->Fields(QStringLiteral("Nro_Asiento")).EsNulo())
                numero = ValorMoneda(rsCosto->Fields(QStringLiteral("Nro_Asiento")).Value()).ParteEntera() + 1;
        });
    Cerrar(rs);
    Cerrar(rsCosto);
    // Any failed step gives 0 instead of a partial number.
    if (h.Abandonado()) return 0;
    return qint32(numero);
}

qint16 ObtienePeriodo(const QString& Fecha) {
    bool ok = false;
    // There is no ControlErrores here: a non-empty text that is not a date raises to the caller,
    // and an empty one gives 0.
    const QDateTime f = LeerFecha(Fecha, &ok);
    if (!ok) {
        if (Fecha.trimmed().isEmpty()) return 0;
        ErrorTipos(QStringLiteral("ObtienePeriodo"));
    }
    // The date goes into the query as dd/mm/yyyy text; for example, 5 March 2024 becomes
    // "05/03/2024".
    const QString texto = QString::asprintf("%02d/%02d/%04d", f.date().day(), f.date().month(), f.date().year());
    RecordsetPtr rs = Abrir(QStringLiteral("Select * from MV_EJERCICIOS  with(nolock)  where [FECHA DESDE] <= '") +
                            texto + QStringLiteral("' and [FECHA HASTA] >= '") + texto + QStringLiteral("'"));
    qint16 periodo = 0;
    // The first period whose range holds the date wins, with its Periodo rounded to the nearest
    // integer.
    if (!rs->Eof()) periodo = qint16(std::nearbyint(ValCampo(*rs, QStringLiteral("Periodo"))));
    Cerrar(rs);
    return periodo;
}

// ---------------------------------------------------------------------------
// Voucher numbers

QString TCNumeracion(QString TC) {
    // Without a configured value the type comes back untrimmed, as it was given.
    const QString valor = Cfg(QStringLiteral("NUM_") + TC.trimmed()).trimmed();
    if (!valor.isEmpty()) return valor;
    return TC;
}

bool ExisteAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                   QString& Referencia, const QString& Cuenta, bool SinBloqueo) {
    // OC vouchers never count as having an entry.
    if (Utilidades().EnLista(TC, "OC")) return false;
    const QString condicionCuenta =
        Cuenta.isEmpty() ? QString() : QStringLiteral(" AND CUENTA = '") + Apostrofes(Cuenta) + QStringLiteral("'");
    QString sql = SinBloqueo ? QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = '")
                             : QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = '");
    sql += Apostrofes(Utilidades().FormatoCodigo(TC, 4)) + QStringLiteral("' AND SUCURSAL = '") + Apostrofes(Sucursal) +
           QStringLiteral("' AND NUMERO = '") + Apostrofes(Numero) + QStringLiteral("' AND LETRA = '") +
           Apostrofes(Letra) + QStringLiteral("'") + condicionCuenta;
    RecordsetPtr rs = Abrir(sql);
    if (rs->Eof()) {
        Cerrar(rs);
        return false;
    }
    // Built from the first matching row; for example, month 3 and entry 57 give "03 - 000057".
    Referencia = ConCeros(ValCampo(*rs, QStringLiteral("Mes_Operativo")), 2) + QStringLiteral(" - ") +
                 ConCeros(ValCampo(*rs, QStringLiteral("numero asiento")), 6);
    Cerrar(rs);
    return true;
}

namespace {

// The number part of a 13-character voucher id (characters 5 to 12).
Moneda ParteNumero(const QString& id) { return Utilidades().ValorMoneda(id.mid(4, 8)); }

// For example, 45 becomes "00000045".
QString Numero8(Moneda m) { return FormatearNumero(m, QStringLiteral("00000000")); }

// The number after the highest one `sql` reads as ULTIMO (its set closed);
// 00000001 when there is none.
QString SiguienteAlUltimo(const QString& sql) {
    RecordsetPtr rs = Abrir(sql);
    QString numero;
    // Ultimo is read back as text and incremented; for example, "00000045" gives "00000046".
    if (Vacio(*rs) || rs->Fields(QStringLiteral("Ultimo")).EsNulo())
        numero = QStringLiteral("00000001");
    else
        numero = Numero8(Utilidades().ValorMoneda(TextoCampo(*rs, QStringLiteral("Ultimo"))) + Moneda(1));
    Cerrar(rs);
    return numero;
}

// Moves Numero past the highest stored id of the branch and letter, when the
// proposed voucher already exists in the table (trips, stock vouchers).
void MoverPorIdComprobante(ControlErrores& h, const QString& tabla, const QString& TC, const QString& Sucursal,
                           QString& Numero, const QString& Letra) {
    bool existe = false;
    h([&] {
        RecordsetPtr rs = Abrir(
            QStringLiteral("SELECT * From ") + tabla + QStringLiteral("  with(nolock)  WHERE TC = '") + Apostrofes(TC) +
            QStringLiteral("' AND IDCOMPROBANTE = '") + Apostrofes(Sucursal + Numero + Letra) + QStringLiteral("'"));
        existe = !Vacio(*rs);
        Cerrar(rs);
    });
    if (!existe) return;
    h([&] {
        RecordsetPtr rs = Abrir(
            QStringLiteral("SELECT MAX(idcomprobante) AS ULTIMO From ") + tabla + QStringLiteral(" WHERE TC = '") +
            Apostrofes(TC) + QStringLiteral("' AND SUBSTRING(IDCOMPROBANTE,1,4)= '") + Apostrofes(Sucursal) +
            QStringLiteral("' AND SUBSTRING(IDCOMPROBANTE,13,1) = '") + Apostrofes(Letra) + QStringLiteral("'"));
        if (!Vacio(*rs) && !rs->Fields(QStringLiteral("Ultimo")).EsNulo()) {
            const Moneda parte = ParteNumero(TextoCampo(*rs, QStringLiteral("Ultimo")));
            // The number moves only when the proposal is not above the stored maximum. For
            // example, proposal 40 against id "000200000045A" becomes "00000046"; proposal 50
            // stays.
            if (Moneda::DesdeDouble(Val(Numero)) <= parte) Numero = Numero8(parte + Moneda(1));
        }
        Cerrar(rs);
    });
}

}  // namespace

void Obtener_Nro_Comprobante(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                             bool& ModificaNumeracion, bool Verificar, const QString& /*Reservado*/,
                             const QString& UnidadNegocio, bool TCPropio) {
    if (TC.isEmpty()) return;
    ControlErrores h(QStringLiteral("Obtener_Nro_Comprobante"), ReportadorLibreria());
    const clsUtilidades& u = Utilidades();

    QString tcLibros = TC;
    // Unless TCPropio, the books read are those of the mapped type, while the stored-number checks
    // below still use TC itself.
    if (!TCPropio && !h([&] { tcLibros = TCNumeracion(TC); })) return;
    if (!h([&] {
            // Fecha is passed empty, so book expiry is never checked for these proposals.
            const NumeroComprobante n = Obtener_Nro_Comprobante_Contable(
                {tcLibros, {Sucursal, Numero, Letra, QString(), ModificaNumeracion}, QString(), UnidadNegocio});
            Sucursal = n.Sucursal;
            Numero = n.Numero;
            Letra = n.Letra;
            ModificaNumeracion = n.ModificaNumeracion;
        }))
        return;
    if (!Verificar) return;

    // Trips and stock vouchers: past the highest id when the proposal exists.
    if (u.EnLista(TC, "VJ")) {
        MoverPorIdComprobante(h, QStringLiteral("MV_VIAJES"), TC, Sucursal, Numero, Letra);
        return;
    }
    if (u.EnLista(TC, QStringList{QStringLiteral("AJP"), QStringLiteral("AJN"), QStringLiteral("VS"),
                                  QStringLiteral("IR")})) {
        MoverPorIdComprobante(h, QStringLiteral("V_MV_STOCK"), TC, Sucursal, Numero, Letra);
        return;
    }

    // An entry of the proposal exists: past the highest entry voucher.
    bool hayAsiento = false;
    if (!h([&] {
            QString referencia;
            // The check reads without locking. Every later check also matches TC as given, while
            // ExisteAsiento pads it.
            hayAsiento = ExisteAsiento(TC, Sucursal, Numero, Letra, referencia, QString(), true);
        }))
        return;
    if (hayAsiento) {
        h([&] {
            // Past the highest MV_ASIENTOS number of the branch and letter, whatever number was
            // proposed.
            Numero = SiguienteAlUltimo(
                QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From MV_ASIENTOS with(nolock) WHERE TC = '") +
                Apostrofes(TC) + QStringLiteral("' AND SUCURSAL= '") + Apostrofes(Sucursal) +
                QStringLiteral("' AND LETRA = '") + Apostrofes(Letra) + QStringLiteral("'"));
        });
        if (u.EnLista(TC, "CBFP"))
            h([&] {
                RecordsetPtr rs =
                    Abrir(QStringLiteral("SELECT MAX(idcomprobante) AS ULTIMO From V_MV_CPTE WHERE TC = '") +
                          Apostrofes(TC) + QStringLiteral("' AND SUBSTRING(IDCOMPROBANTE,1,4)= '") +
                          Apostrofes(Sucursal) + QStringLiteral("' AND SUBSTRING(IDCOMPROBANTE,13,1) = '") +
                          Apostrofes(Letra) + QStringLiteral("'"));
                if (!Vacio(*rs) && !rs->Fields(QStringLiteral("Ultimo")).EsNulo()) {
                    const Moneda parte = ParteNumero(TextoCampo(*rs, QStringLiteral("Ultimo")));
                    // For CBFP a higher stored voucher id wins over the entry maximum; for
                    // example, entries up to 60 and ids up to 75 give 76.
                    if (parte > u.ValorMoneda(Numero)) Numero = Numero8(parte + Moneda(1));
                }
                Cerrar(rs);
            });
        return;
    }

    static const QStringList sinMas = {
        QStringLiteral("OPG"), QStringLiteral("PG"),  QStringLiteral("FC"),   QStringLiteral("NC"),
        QStringLiteral("ND"),  QStringLiteral("NP"),  QStringLiteral("GF"),   QStringLiteral("PR"),
        QStringLiteral("RM"),  QStringLiteral("TK"),  QStringLiteral("TKFC"), QStringLiteral("FP"),
        QStringLiteral("VJ"),  QStringLiteral("IR"),  QStringLiteral("VS"),   QStringLiteral("SI"),
        QStringLiteral("AJP"), QStringLiteral("AJN"), QStringLiteral("TRP")};
    // These types keep the proposal when no entry holds it.
    if (u.EnLista(TC, sinMas)) return;

    if (u.EnLista(TC, "OC")) {
        bool existe = false;
        h([&] {
            RecordsetPtr rs = Abrir(QStringLiteral("SELECT * From C_MV_CPTE  with(nolock)  WHERE TC = '") +
                                    Apostrofes(TC) + QStringLiteral("' AND IDCOMPROBANTE = '") +
                                    Apostrofes(Sucursal + Numero + Letra) + QStringLiteral("'"));
            existe = !Vacio(*rs);
            Cerrar(rs);
        });
        if (existe)
            h([&] {
                // The bound is compared as quoted text, so the 99999999 number is left out of the
                // maximum.
                Numero = SiguienteAlUltimo(
                    QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From C_MV_CPTE  with(nolock) WHERE TC = '") +
                    Apostrofes(TC) + QStringLiteral("' AND SUCURSAL = '") + Apostrofes(Sucursal) +
                    QStringLiteral("' AND NUMERO < '") + QStringLiteral("99999999") +
                    QStringLiteral("' AND LETRA = '") + Apostrofes(Letra) + QStringLiteral("' "));
            });
        return;
    }

    // Every other type: the control row of the proposed number goes.
    h([&] {
        // For the remaining types the proposal is kept, and any control row already stored for
        // that exact number is deleted.
        Datos().Ejecutar(QStringLiteral("DELETE V_MV_CTROL_CPTE WHERE TC = '") + Apostrofes(TC) +
                         QStringLiteral("' AND SUCURSAL = '") + Apostrofes(Sucursal) +
                         QStringLiteral("' AND NUMERO = '") + Apostrofes(Numero) + QStringLiteral("' AND LETRA = '") +
                         Apostrofes(Letra) + QStringLiteral("'"));
    });
}

bool ValidaNumeroComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, QString& Letra,
                             QString& Mensaje, const QString& Fecha) {
    const clsUtilidades& u = Utilidades();
    const QString letras = QString::fromLatin1(LetrasValidas);
    const double numero = Val(Numero);
    // A number of 0 or less fails with only the closing advice in Mensaje, because no step below
    // sets a reason for it.
    bool valido = numero > 0;

    // One letter of the list, or none: the letter becomes part of column
    // names below, so "," or "A,B" (found inside the list's text) must not
    // pass.
    const QString letraDada = Letra.trimmed();
    const bool letraValida =
        letraDada.isEmpty() || (letraDada.size() == 1 && letraDada.at(0).isLetter() &&
                                letras.split(QLatin1Char(',')).contains(letraDada, Qt::CaseInsensitive));
    if (!letraValida) {
        Mensaje = QStringLiteral(" La letra Informada no es Valida, la misma debe ser ") + letras;
        return false;
    }
    if (Letra.isEmpty()) Letra = QStringLiteral("X");

    // A type numbered outside the system accepts any number.
    const QString externo = Datos().BuscarValor(QStringLiteral("V_TA_CPTE"), TC, QStringLiteral("EXTERNO"),
                                                QStringLiteral("CODIGO"), 8, QString());
    // Only a non-empty EXTERNO that ValorLogico reads as true accepts the number at once.
    if (!externo.isEmpty() && ValorLogico(externo, true)) return true;

    const QString desdeCol = Letra + QStringLiteral("_NRO_DESDE");
    const QString hastaCol = Letra + QStringLiteral("_NRO_HASTA");

    // The book of the branch whose range holds the number.
    bool esExterno = false;
    {
        // Scans the type's books of the given branch for the letter. ControlTalonario becomes the
        // last book whose range holds the number. The scan stops at an external book or at an
        // editable book with range 0 to 0, and that stop decides esExterno.
        RecordsetPtr rs = Abrir(QStringLiteral("Select * from v_ta_cpte  with(nolock)  where codigo = '") +
                                Apostrofes(Codigo4(TC)) + QStringLiteral("' and ") + Letra +
                                QStringLiteral("_SUC_DEFAULT = ") + u.ValorMoneda(Sucursal).TextoSQL());
        while (!rs->Eof()) {
            const QVariant ext = rs->Fields(QStringLiteral("Externo")).Value();
            esExterno = ext.isNull() ? false : ValorLogico(TextoValor(ext), true);
            const double desde = ValCampo(*rs, desdeCol);
            const double hasta = ValCampo(*rs, hastaCol);
            if (esExterno || (numeracion::Verdadero(rs->Fields(QStringLiteral("Modificanumeracion")).Value()) &&
                              desde == 0 && hasta == 0))
                break;
            if (numero >= desde && numero <= hasta) ControlTalonario = CInt(ValCampo(*rs, QStringLiteral("Talonario")));
            rs->MoveNext();
        }
        Cerrar(rs);
    }

    // The book is reread by talonario alone, without the branch. If nothing matched above, it is
    // whichever book ControlTalonario held before.
    RecordsetPtr libro =
        Abrir(QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = '") + Apostrofes(Codigo4(TC)) +
              QStringLiteral("' and Talonario = ") + QString::number(ControlTalonario));
    if (libro->Eof()) {
        Cerrar(libro);
        Mensaje = QStringLiteral("Debe configurar la numeracióN de Comprobantes");
        return false;
    }
    const double desde = ValCampo(*libro, desdeCol);
    const double hasta = ValCampo(*libro, hastaCol);
    // esExterno comes from the scan above; the 0-to-0 editable test is redone on this book.
    if (esExterno || (numeracion::Verdadero(libro->Fields(QStringLiteral("Modificanumeracion")).Value()) &&
                      desde == 0 && hasta == 0)) {
        Cerrar(libro);
        return true;
    }

    const QString control = QString::number(ControlTalonario);
    if (!Fecha.isEmpty()) {
        const QString vence = TextoCampo(*libro, QStringLiteral("Vence") + Letra);
        if (!vence.isEmpty()) {
            bool okVence = false, okFecha = false;
            const QDateTime dVence = ValorFecha(Valor(*libro, QStringLiteral("Vence") + Letra), &okVence);
            const QDateTime dFecha = LeerFecha(Fecha, &okFecha);
            // A Vence or Fecha that does not parse as a date raises to the caller instead of
            // refusing.
            if (!okVence || !okFecha) ErrorTipos(QStringLiteral("ValidaNumeroComprobante"));
            // For example, a book that expired the day before Fecha refuses the number, and the
            // range checks below are skipped.
            if (dVence < dFecha) {
                Mensaje = QStringLiteral("El rango de numeracion del comprobante ") + TC +
                          QStringLiteral(" Control nro: ") + control +
                          QStringLiteral(
                              " se encuenta vencida...! Debe dar de alta un nuevo talonario para el comprobante ") +
                          TC;
                valido = false;
            }
        }
    }

    if (valido) {
        const QString numeroTexto = TextoValor(numero);
        // Each reason starts a new line (QChar(13)). For example, range 1 to 500 with number 600
        // adds the NRO HASTA line.
        if (numero < desde) {
            Mensaje += QChar(13) + QStringLiteral("El Número de comprobante (") + numeroTexto +
                       QStringLiteral(") no respeta el parametro NRO DESDE del comprobante (") +
                       TextoCampo(*libro, desdeCol) + QStringLiteral(") , Nro de Control: ") + control;
            valido = false;
        } else if (numero > hasta) {
            Mensaje += QChar(13) + QStringLiteral("El Número de comprobante (") + numeroTexto +
                       QStringLiteral(") no respeta el parametro NRO HASTA del comprobante (") +
                       TextoCampo(*libro, hastaCol) + QStringLiteral(") , Nro de Control: ") + control;
            valido = false;
        }
    }
    Cerrar(libro);

    // The advice is always appended and then cleared on success, so Mensaje is "" only when the
    // number passed.
    Mensaje += QString(2, QChar(13)) +
               QStringLiteral("Verifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo");
    if (valido) Mensaje.clear();
    return valido;
}

}  // namespace lumbra
