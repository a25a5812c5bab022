#include "printing/datos/GeneraAuxiliar.h"

#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/Formato.h"
#include "frame/ReservaImpresion.h"
#include "frame/SentenciasSQL.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "lookups/Letras.h"
#include "printing/datos/Generador.h"

#include <QRegularExpression>

namespace lumbra {

namespace impresion {

bool PasoHastaFallaGeneral::EsFallaGeneral(const ErrorLibreria& e) {
    return e.Numero == ErrorFallaGeneral || e.Numero == static_cast<long>(0x80004005u);
}

QString Limpio(const QString& t) {
    QString r = Utilidades().TextoSQL(t);
    r.replace(QLatin1String("''"), QLatin1String("'"));
    return r;
}

void AgregaColumnasDescuentoYUnidad(PasoHastaFallaGeneral& p, const std::function<QString(const char*)>& campo) {
    AgregaParLiteral(QStringLiteral("Columna10"), LiteralSQL(campo("PorcDto")));
    AgregaParLiteral(QStringLiteral("Columna11"), LiteralSQL(campo("Impuestos")));
    // The amount it is controlled by is read like any other value of the
    // row: a text that is no amount (a number too long for one) leaves the
    // cell without a value, the row's statement is refused and reported, and
    // the next lines go on.
    QString controlado;
    p([&] { controlado = LiteralSQL(Utilidades().ValorMoneda(campo("ControladoPor")).Texto()); });
    AgregaParLiteral(QStringLiteral("Columna12"), controlado);
    AgregaParLiteral(QStringLiteral("Columna13"), LiteralSQL(campo("CantidadUd")));
    AgregaParLiteral(QStringLiteral("Columna14"), LiteralSQL(campo("IdUnidadBase")));
    AgregaParLiteral(QStringLiteral("Columna15"), LiteralSQL(campo("Equiv_UDBase")));
}

bool TipoEs(const QString& tipo, std::initializer_list<const char*> codigos) {
    const QString t = Recortar(tipo);
    for (const char* c : codigos)
        if (t.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString Generador::TipoAjustado() const { return Utilidades().FormatoCodigo(tc, 4); }

bool Generador::Ejecutar(const QString& sql, const QString& rutina) {
    // A failure raised (not a rejection) goes to the step's PasoHastaFallaGeneral.
    // The statement's texts are its values: removing what no text column
    // keeps from the statement removes it from each of them.
    const bool hecho = datos.Ejecutar(TextoGuardable(sql)) && datos.ConexionActiva().Errors().isEmpty();
    if (!hecho) {
        const QList<ErrorDatos> errores = datos.ConexionActiva().Errors();
        const ErrorDatos e = errores.isEmpty() ? ErrorDatos{} : errores.at(0);
        AnotarErrorLog(ErrorLibreria{e.Numero, e.Descripcion, rutina}, rutina);
        AnotarFalla(e.Descripcion);
    }
    return hecho;
}

void Generador::AnotarFalla(const QString& motivo) {
    if (!falla.isEmpty()) return;  // the first one says what went wrong
    const QString id = IdComprobante();
    if (id.isEmpty())
        falla = QStringLiteral("No se pudieron borrar las l\u00EDneas de impresi\u00F3n anteriores de este equipo: ") +
                motivo;
    else
        falla = QStringLiteral("No se pudo escribir una l\u00EDnea de impresi\u00F3n del comprobante ") + Recortar(tc) +
                QLatin1Char(' ') + id + QStringLiteral(": ") + motivo;
}

QString Generador::ValoresClave() const {
    return QLatin1Char('\'') + Apostrofes(ClaveEquipo()) + QStringLiteral("','") + Apostrofes(tc) +
           QStringLiteral("','") + Apostrofes(IdComprobante()) + QStringLiteral("','") + Apostrofes(complemento) +
           QLatin1Char('\'');
}

QString Generador::CondicionFilas() const {
    return QStringLiteral(" WHERE USUARIO = '") + Apostrofes(Recortar(ClaveEquipo())) + QStringLiteral("' AND TC = '") +
           Apostrofes(TipoAjustado()) + QStringLiteral("' AND IDCOMPROBANTE = '") + Apostrofes(IdComprobante()) +
           QStringLiteral("' AND IDCOMPLEMENTO = ") + complemento;
}

// ---- Amount in words, header, footer ---------------------------------------

// The amount reaches the words as the voucher prints it, the currency's
// four decimals: a total that is a floating-point residue of zero
// (5.55e-17 in a REAL column) is 0, not an exponent text whose mantissa the
// words would read ("cinco Pesos con 55/100").
void Generador::CalcularImporteEnLetras() {
    PasoHastaFallaGeneral p(QStringLiteral("CalcularImporteEnLetras"));
    QString moneda, importe;
    Moneda codigo;
    p([&] { codigo = Utilidades().ValorMoneda(Utilidades().ValorCampo(rsCpte->Fields("Moneda"))); });
    if (codigo > Moneda(1)) {
        p([&] {
            moneda = datos.BuscarValor(QStringLiteral("ta_monedas"),
                                       Utilidades().FormatoCodigo(Utilidades().TextoCampo(rsCpte->Fields("Moneda")), 4),
                                       QStringLiteral("Descripcion"), QStringLiteral("Codigo"), 8, QString());
        });
        p([&] { importe = TextoImporte(rsCpte->Fields("Importe").Value()); });
    } else {
        moneda = QStringLiteral("Pesos");
        p([&] { importe = TextoImporte(Utilidades().ValorCampo(rsCpte->Fields("Importe"))); });
    }
    importeEnLetras.clear();
    p([&] { importeEnLetras = ImporteEnLetras(importe, 0, moneda, QStringLiteral("Centavos")); });
}

void Generador::InsertarConTextoPorIdentidad(const QString& insercion, const QString& campo, const QString& texto,
                                             const QString& rutina) {
    PasoHastaFallaGeneral p(rutina);
    // A refused insert has no identity of its own: the identity read after it
    // would name an earlier row, whose cell would be overwritten.
    bool hecho = false;
    p([&] { hecho = Ejecutar(insercion, rutina); });
    if (!hecho) return;
    long long id = -1;
    Escribir(p, [&] {
        RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral("SELECT @@IDENTITY AS ID FROM AUX_MV_CPTE"), 0, 1);
        if (!rs->Eof() && !rs->Fields("ID").EsNulo()) id = rs->Fields("ID").Value().toLongLong();
        datos.CerrarRecordset(rs);
    });
    if (id < 0) return;
    Escribir(p, [&] {
        RecordsetPtr rs =
            datos.AbrirRecordset(QStringLiteral("SELECT * FROM AUX_MV_CPTE WHERE ID=") + QString::number(id), 2, 3);
        if (!rs->Eof()) {
            Poner(rs->Fields(campo), texto);
            rs->Update();
        }
        datos.CerrarRecordset(rs);
    });
}

// The first observation of the voucher that `tipo` picks (header or footer
// text), read as one step of `p`; nothing when there is none. A found one
// whose text cannot be read counts, empty.
std::optional<QString> Generador::LeerObservacion(PasoHastaFallaGeneral& p, const QString& tipo) {
    std::optional<QString> texto;
    p([&] {
        RecordsetPtr rs =
            datos.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + whereComprobante + tipo, 0, 1);
        if (!rs->Eof()) {
            texto.emplace();
            *texto = Utilidades().TextoCampo(rs->Fields("Observacion"));
        }
        datos.CerrarRecordset(rs);
    });
    return texto;
}

void Generador::GeneraEncabezado() {
    if (!filtroTarea.isEmpty()) return;
    const QString rutina = QStringLiteral("GeneraEncabezado");
    PasoHastaFallaGeneral p(rutina);
    const std::optional<QString> texto = LeerObservacion(p, QStringLiteral(" AND Tipo_Obs = 'EN' "));
    if (p.Abandonado()) return;
    const QString inicio =
        QStringLiteral("INSERT INTO Aux_MV_Cpte (Usuario,TC,IdComprobante,IdComplemento,Tipo,Encabezado ) VALUES (") +
        ValoresClave() + QStringLiteral(",'','");
    if (!texto) {
        p([&] { Ejecutar(inicio + QStringLiteral(".')"), rutina); });
    } else if (!ContieneApostrofe(*texto)) {
        p([&] { Ejecutar(inicio + *texto + QStringLiteral("')"), rutina); });
    } else {
        InsertarConTextoPorIdentidad(inicio + QStringLiteral("')"), QStringLiteral("Encabezado"), *texto, rutina);
    }
}

void Generador::GeneraPieDePagina() {
    if (!filtroTarea.isEmpty()) return;
    const QString rutina = QStringLiteral("GeneraPieDePagina");
    PasoHastaFallaGeneral p(rutina);
    const std::optional<QString> texto = LeerObservacion(p, QStringLiteral(" AND (Tipo_Obs = 'PP')"));
    if (!texto || p.Abandonado()) return;
    const QString inicio =
        QStringLiteral("INSERT INTO Aux_MV_Cpte (Usuario,TC,IdComprobante,IdComplemento,Tipo,PieDePagina) VALUES (") +
        ValoresClave() + QStringLiteral(",'','");
    if (!ContieneApostrofe(*texto))
        p([&] { Ejecutar(inicio + *texto + QStringLiteral("')"), rutina); });
    else
        InsertarConTextoPorIdentidad(inicio + QStringLiteral("')"), QStringLiteral("PieDePagina"), *texto, rutina);
}

void Generador::GeneraImporteEnLetras() {
    const QString rutina = QStringLiteral("GeneraImporteEnLetras");
    PasoHastaFallaGeneral p(rutina);
    p([&] {
        Ejecutar(QStringLiteral("UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ' ") + Apostrofes(importeEnLetras) +
                     QLatin1Char('\'') + CondicionFilas(),
                 rutina);
    });
}

void Generador::ActualizaEncabezado() {
    if (!filtroTarea.isEmpty()) return;
    const QString rutina = QStringLiteral("ActualizaEncabezado");
    PasoHastaFallaGeneral p(rutina);
    const std::optional<QString> texto = LeerObservacion(p, QStringLiteral(" AND Tipo_Obs = 'EN' "));
    if (p.Abandonado()) return;
    if (!texto) {
        p([&] { Ejecutar(QStringLiteral("UPDATE Aux_MV_Cpte SET Encabezado='.'") + CondicionFilas(), rutina); });
    } else if (!ContieneApostrofe(*texto)) {
        p([&] {
            Ejecutar(
                QStringLiteral("UPDATE Aux_MV_Cpte SET Encabezado='") + *texto + QLatin1Char('\'') + CondicionFilas(),
                rutina);
        });
    } else {
        Escribir(p, [&] {
            RecordsetPtr rs =
                datos.AbrirRecordset(QStringLiteral("SELECT * FROM AUX_MV_CPTE") + CondicionFilas(), 2, 3);
            while (!rs->Eof()) {
                Poner(rs->Fields("Encabezado"), *texto);
                rs->Update();
                rs->MoveNext();
            }
            datos.CerrarRecordset(rs);
        });
    }
}

// ---- Section title blocks --------------------------------------------------

void Generador::GeneraTituloSeccion() {
    const QString rutina = QStringLiteral("GeneraTituloSeccion");
    PasoHastaFallaGeneral bloque(rutina);
    const int filas = filasTitulo;
    const int medio = filas / 2;
    int posicion = 0;
    do {
        if (posicion == medio) {
            bloque([&] {
                Ejecutar(
                    QStringLiteral(
                        "INSERT INTO Aux_MV_Cpte (Usuario, TC , IdComprobante , IdComplemento , Tipo , Seccion) VALUES (") +
                        ValoresClave() + QStringLiteral(",'M','") + Apostrofes(titulo) + QStringLiteral("')"),
                    rutina);
            });
            if (bloque.Abandonado()) return;
        } else {
            // Each filler row is a sub-step of its own: a general failure
            // drops that row only.
            PasoHastaFallaGeneral relleno(rutina);
            relleno([&] {
                Ejecutar(
                    QStringLiteral("INSERT INTO Aux_MV_Cpte(Usuario,TC,IdComprobante,IdComplemento,Tipo) VALUES (") +
                        ValoresClave() + QStringLiteral(",'3')"),
                    rutina);
            });
        }
        ++posicion;
    } while (posicion < filasTitulo);
}

void Generador::EmpiezaFila(const char* tipo) {
    ParesCampoValor.clear();
    AgregaParLiteral(QStringLiteral("Usuario"), LiteralSQL(ClaveEquipo()));
    AgregaParLiteral(QStringLiteral("TC"), LiteralSQL(tc));
    AgregaParLiteral(QStringLiteral("IdComprobante"), LiteralSQL(IdComprobante()));
    AgregaParLiteral(QStringLiteral("IdComplemento"), complemento);
    AgregaParLiteral(QStringLiteral("Tipo"), QLatin1Char('\'') + QLatin1String(tipo) + QLatin1Char('\''));
}

std::optional<bool> Generador::InsertaFila(PasoHastaFallaGeneral& p, const QString& rutina) {
    QString sql = QStringLiteral("INSERT INTO AUX_MV_CPTE ");
    std::optional<bool> hecho;
    if (Escribir(p, [&] { ArmaValoresInsert(sql, ParesCampoValor, true); })) p([&] { hecho = Ejecutar(sql, rutina); });
    ParesCampoValor.clear();
    return hecho;
}

QString Generador::TextoFila(PasoHastaFallaGeneral& p, Recordset& fila, const char* campo) {
    QString t;
    // A line's number columns hold four decimals: a real's floating-point
    // residue prints as that amount, never in exponent form.
    p([&] { t = TextoImporte(Utilidades().ValorCampo(fila.Fields(campo))); });
    return t;
}

// ---- Selection --------------------------------------------------------------

namespace {

// A list of whole numbers separated by commas.
bool EsListaNumeros(const QString& t) {
    static const QRegularExpression re(QStringLiteral("^\\s*[-+]?\\d+\\s*(,\\s*[-+]?\\d+\\s*)*$"));
    return re.match(t).hasMatch();
}

// A list of SQL text literals separated by commas.
bool EsListaLiterales(const QString& t) {
    static const QRegularExpression re(QStringLiteral("^\\s*'(?:[^']|'')*'\\s*(,\\s*'(?:[^']|'')*'\\s*)*$"));
    return re.match(t).hasMatch();
}

// The number value of a text (its leading number, 0 when none), as text.
QString TextoNumero(const QString& t) {
    const double v = Val(t);
    return QString::number(v, 'g', 15);
}

// A complement as it may stand unquoted: a plain number stays as given,
// anything else becomes its number value.
QString ComplementoSeguro(const QString& t) {
    static const QRegularExpression re(QStringLiteral("^\\s*-?\\d+(\\.\\d+)?\\s*$"));
    return re.match(t).hasMatch() ? t : TextoNumero(t);
}

// The transaction of a generation where the engine needs the write lock
// taken first (clsDatos::ComenzarEscritura): confirmed at the end, and also
// when a failure leaves the generation before it (its rows as they stand,
// which the caller is told are incomplete; a caller's own transaction, which
// it may be part of, is left to the caller).
class EscrituraGeneracion {
public:
    explicit EscrituraGeneracion(clsDatos& datos) : datos_(datos), comenzada_(datos.ComenzarEscritura()) {}
    ~EscrituraGeneracion() { Confirmar(); }
    EscrituraGeneracion(const EscrituraGeneracion&) = delete;
    EscrituraGeneracion& operator=(const EscrituraGeneracion&) = delete;
    bool Comenzada() const { return comenzada_; }
    // Commits; why it could not ("" when it did, or there was none).
    QString Confirmar() {
        if (!comenzada_) return QString();
        comenzada_ = false;
        datos_.ConexionActiva().CommitTrans();
        const QList<ErrorDatos> errores = datos_.ConexionActiva().Errors();
        return errores.isEmpty() ? QString() : errores.at(0).Descripcion;
    }

private:
    clsDatos& datos_;
    bool comenzada_;
};

// Runs one step of a voucher: a failure that escapes the step's own
// statements ends that step only (logged under its name), and the voucher
// goes on with the next one.
template <class F>
void Etapa(const char* rutina, F&& f) {
    PasoHastaFallaGeneral paso(QString::fromLatin1(rutina));
    paso(std::forward<F>(f));
}

void Generar(ResultadoAuxiliar& r, const PedidoAuxiliar& pedido) {
    QString& TC = r.TC;
    clsDatos& datos = Datos();
    Generador g(datos);
    g.filtroTarea = pedido.FiltroTarea;
    g.filasTitulo = pedido.FilasTitulo;
    clsUtilidades& u = Utilidades();
    PasoHastaFallaGeneral p;  // statements outside the steps: errors passed over

    // 1. Settings of the call.
    p([&] {
        g.noMostrarImportesOT =
            Cfg(QStringLiteral("NoMostrarImportesEnOT")).compare(QStringLiteral("SI        "), Qt::CaseInsensitive) ==
            0;
    });
    p([&] {
        const QString tipo = Recortar(TC);
        QString clave;
        if (u.EnLista(tipo, QStringLiteral("FC"), QStringLiteral("NC"), QStringLiteral("ND"), QStringLiteral("FCE")))
            clave = QStringLiteral("PrintLogo_FC_NC_ND");
        else if (u.EnLista(tipo, QStringLiteral("FP"), QStringLiteral("NCFP")))
            clave = QStringLiteral("PrintLogo_Proforma");
        else
            clave = QStringLiteral("PrintLogo_Otros");
        g.modoLogo = QStringLiteral("NO");
        if (Recortar(Cfg(clave)).compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0)
            g.modoLogo = Recortar(Cfg(QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA")))
                                     .compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0
                             ? QStringLiteral("IZ")
                             : QStringLiteral("CE");
    });

    // 2. The type in the form the voucher tables store it.
    TC = u.FormatoCodigo(TC, 4);

    // 3. The selection. Lists from the caller go into the statement only when
    // they are plain lists of values; anything else selects no voucher.
    QString condicion;
    bool seleccionValida = true;
    bool todos = false;  // "Todo": vouchers of any type
    if (!pedido.ListaComprobantes.isEmpty()) {
        seleccionValida = EsListaLiterales(pedido.ListaComprobantes);
        condicion = QStringLiteral(" WHERE TC = '") + Apostrofes(TC) + QStringLiteral("'") +
                    QStringLiteral(" AND IdComprobante IN ( ") + pedido.ListaComprobantes + QStringLiteral(")");
    } else if (!Recortar(pedido.ListaID).isEmpty() && TC.compare(QStringLiteral("Todo"), Qt::CaseInsensitive) == 0) {
        seleccionValida = EsListaNumeros(pedido.ListaID);
        condicion = QStringLiteral(" WHERE ID IN(") + pedido.ListaID + QStringLiteral(")");
        todos = true;
        if (seleccionValida)
            p([&] {
                // One ID: its type. Several: each voucher is taken with its
                // own type below; the caller gets the first one's.
                TC = datos.BuscarValor(QStringLiteral("v_mv_cpte"),
                                       Recortar(pedido.ListaID).section(QLatin1Char(','), 0, 0).trimmed(),
                                       QStringLiteral("tc"), QStringLiteral("id"), 8, QString());
            });
    } else if (!Recortar(pedido.ListaID).isEmpty()) {
        seleccionValida = EsListaNumeros(pedido.ListaID);
        condicion = QStringLiteral(" WHERE TC = '") + Apostrofes(TC) + QStringLiteral("'") +
                    QStringLiteral(" AND ID IN(") + pedido.ListaID + QStringLiteral(")");
    } else {
        const QString primera = Recortar(pedido.SucursalDesde + pedido.NumeroDesde + pedido.LetraDesde);
        const QString ultima = Recortar(pedido.SucursalHasta + pedido.NumeroHasta + pedido.LetraHasta);
        QString hasta;
        if (primera.isEmpty() && ultima.isEmpty())
            hasta.clear();
        else if (ultima.isEmpty())
            hasta = QStringLiteral(" AND IDCOMPROBANTE <= '") + Apostrofes(primera) +
                    QStringLiteral("' AND IDCOMPLEMENTO <= ") + TextoNumero(pedido.ComplementoDesde);
        else
            hasta = QStringLiteral(" AND IDCOMPROBANTE <= '") + Apostrofes(ultima) +
                    QStringLiteral("' AND IDCOMPLEMENTO <= ") + TextoNumero(pedido.ComplementoHasta);
        condicion = QStringLiteral(" WHERE TC = '") + Apostrofes(TC) + QStringLiteral("' AND IDCOMPROBANTE >= '") +
                    Apostrofes(primera) + QStringLiteral("' AND IDCOMPLEMENTO >= ") +
                    ComplementoSeguro(pedido.ComplementoDesde) + hasta;
    }
    g.tc = TC;

    // The steps read their lines while they write the rows: where the
    // engine would refuse such a reader the write lock at once when another
    // workstation writes (SQLite), the generation takes it first, waiting
    // for it as for any statement.
    EscrituraGeneracion escritura(datos);
    if (!escritura.Comenzada() && !datos.ConexionActiva().Errors().isEmpty()) {
        r.Comprobantes = 0;
        r.Falla = QStringLiteral("No se pudieron escribir las l\u00EDneas de impresi\u00F3n: ") +
                  datos.ConexionActiva().Errors().at(0).Descripcion;
        return;
    }

    // 4. Open the selection. One that cannot be read finds no voucher, and
    // the caller is told why.
    QString fallaSeleccion;
    if (seleccionValida &&
        !p([&] { g.rsCpte = datos.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE ") + condicion, 0, 1); }))
        fallaSeleccion = QStringLiteral("No se pudieron leer los comprobantes a imprimir: ") + p.UltimoError();

    // 5. The workstation's old rows, whether or not a voucher was found.
    if (!pedido.ConservarFilas) {
        PasoHastaFallaGeneral borrado;
        borrado([&] {
            g.Ejecutar(QStringLiteral("DELETE Aux_MV_Cpte where USUARIO = '") + Apostrofes(Recortar(ClaveEquipo())) +
                           QStringLiteral("' "),
                       QStringLiteral("GeneraAuxiliarComprobantes"));
        });
    }

    // 6-8. Voucher by voucher. A selection that could not be opened ends the
    // generation as an empty one.
    r.Comprobantes = 0;
    while (g.rsCpte && g.rsCpte->Abierto() && !g.rsCpte->Eof()) {
        ++r.Comprobantes;
        g.sucursal.clear();
        g.numero.clear();
        g.letra.clear();
        g.complemento.clear();
        p([&] {
            const QString id = Recortar(u.TextoCampo(g.rsCpte->Fields("IdComprobante")));
            g.sucursal = id.mid(0, 4);
            g.numero = id.mid(4, 8);
            g.letra = id.mid(12, 1);
        });
        p([&] { g.complemento = u.TextoCampo(g.rsCpte->Fields("IdComplemento")); });
        if (todos) p([&] { g.tc = u.TextoCampo(g.rsCpte->Fields("TC")); });
        Etapa("CalcularDatosQR", [&] { g.CalcularDatosQR(); });
        Etapa("CalcularImporteEnLetras", [&] { g.CalcularImporteEnLetras(); });
        g.whereComprobante = QStringLiteral(" WHERE TC = '") + Apostrofes(g.TipoAjustado()) +
                             QStringLiteral("' AND IDCOMPROBANTE = '") + Apostrofes(Recortar(g.IdComprobante())) +
                             QStringLiteral("' AND IDCOMPLEMENTO = ") + g.complemento;

        Etapa("GeneraEncabezado", [&] { g.GeneraEncabezado(); });
        Etapa("GeneraQR", [&] { g.GeneraQR(); });
        Etapa("GeneraTareasDiarios", [&] { g.GeneraTareasDiarios(); });
        Etapa("GeneraInsumos", [&] { g.GeneraInsumos(); });
        bool pendientes = false;
        p([&] {
            pendientes = TipoEs(g.tc, {"RM"}) &&
                         Cfg(QStringLiteral("RETAIL")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
        });
        if (pendientes) Etapa("GeneraInsumosPendientesNP", [&] { g.GeneraInsumosPendientesNP(); });
        Etapa("GeneraOtrosConceptos", [&] { g.GeneraOtrosConceptos(); });
        Etapa("GeneraPieDePagina", [&] { g.GeneraPieDePagina(); });
        Etapa("GeneraImporteEnLetras", [&] { g.GeneraImporteEnLetras(); });
        Etapa("ActualizaEncabezado", [&] { g.ActualizaEncabezado(); });

        bool siguiente = p([&] { g.rsCpte->MoveNext(); });
        if (!siguiente) break;  // never repeat a voucher
    }

    if (g.rsCpte) p([&] { datos.CerrarRecordset(g.rsCpte); });
    r.Falla = g.falla.isEmpty() ? fallaSeleccion : g.falla;
    const QString confirmacion = escritura.Confirmar();
    if (r.Falla.isEmpty() && !confirmacion.isEmpty())
        r.Falla = QStringLiteral("No se pudieron guardar las l\u00EDneas de impresi\u00F3n: ") + confirmacion;
}

}  // namespace

}  // namespace impresion

PedidoAuxiliar PedidoComprobante(const QString& tc, const QString& sucursal, const QString& numero,
                                 const QString& letra, qint16 filasTitulo) {
    PedidoAuxiliar p;
    p.TC = tc;
    p.SucursalDesde = sucursal;
    p.NumeroDesde = numero;
    p.LetraDesde = letra;
    p.ComplementoDesde = QStringLiteral("0");
    p.FilasTitulo = filasTitulo;
    return p;
}

ResultadoAuxiliar GeneraAuxiliarComprobantes(const PedidoAuxiliar& pedido) {
    ResultadoAuxiliar r;
    r.TC = pedido.TC;
    // The workstation's rows serve one print at a time: a generation waits
    // for another print of this workstation to end, and one that waited too
    // long writes nothing.
    const ReservaFilasImpresion reserva;
    if (!reserva.Tomada()) {
        r.Comprobantes = 0;
        r.Falla = reserva.Motivo();
        return r;
    }
    // No failure leaves the generation: what escapes a voucher's steps is
    // logged and the generation ends as it stands, its rows incomplete. The
    // shared pair list is empty after every run, finished or not.
    try {
        impresion::Generar(r, pedido);
    } catch (...) {
        const ErrorLibreria e = ErrorDeExcepcion(std::current_exception());
        AnotarErrorLog(e, QStringLiteral("GeneraAuxiliarComprobantes"));
        if (r.Falla.isEmpty())
            r.Falla = QStringLiteral("No se pudieron preparar las l\u00EDneas de impresi\u00F3n: ") + e.Descripcion;
    }
    ParesCampoValor.clear();
    return r;
}

}  // namespace lumbra
