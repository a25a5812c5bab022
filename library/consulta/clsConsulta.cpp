/*
 * A lookup request is turned into a SELECT statement, its rows are read into a ModeloConsulta, and
 * they are handed to the process-wide presenter. The presenter's answer then becomes Resultado and
 * Seleccionados. The statement is built either from a table name plus the optional definition
 * record, column collection, filter and order, or taken as given when the source is already a
 * SELECT. The presenter and the current lookup object live in function-local statics that are
 * registered as process state. InstalarMostrarConsulta routes clsDatos lookups through the same
 * path by temporarily pointing the lookup object at the caller's connection.
 */
#include "library/consulta/clsConsulta.h"

#include "library/base/ErroresRuntime.h"
#include "library/base/EstadoProceso.h"
#include "library/base/Regional.h"
#include "library/consulta/DefinicionConsulta.h"
#include "library/datos/clsDatos.h"

#include <QRegularExpression>

namespace lumbra {

namespace {

PresentadorConsulta& PresentadorGlobal() {
    static PresentadorConsulta p;
    return p;
}

clsConsulta*& ConsultaActual() {
    static clsConsulta* c = nullptr;
    return c;
}

[[maybe_unused]] const bool kEstadoConsulta =
    RegistrarEstado(QStringLiteral("presentador de consultas"), PresentadorGlobal()) &&
    RegistrarEstado(QStringLiteral("consulta actual"), ConsultaActual());

// A table name as the program writes them: letters, digits, "_", ".", "@",
// "#", "$" and brackets. Anything else is not a table name.
bool EsNombreTabla(const QString& t) {
    // The pattern accepts the same characters as TablaDeSentencia, so a name that passes here is
    // also found after FROM in a statement.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.@#$\\[\\]]+$"));
    return re.match(t).hasMatch();
}

// "WHERE a = 1" -> "a = 1"; blanks around removed.
QString SinWhere(const QString& filtro) {
    static const QRegularExpression re(QStringLiteral("^\\s*where\\s+"), QRegularExpression::CaseInsensitiveOption);
    QString f = filtro.trimmed();
    // Only one leading WHERE is removed; the whole filter then becomes a single condition that is
    // ANDed with the others.
    f.remove(re);
    return f.trimmed();
}

bool MismaColumna(const QString& a, const QString& b) {
    auto simple = [](QString s) {
        s = s.trimmed();
        const int p = s.lastIndexOf(QLatin1Char('.'));
        // Only the part after the last dot counts, and brackets are ignored. For example,
        // "dbo.[Nombre]" and "NOMBRE" name the same column.
        if (p >= 0) s = s.mid(p + 1);
        s.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        return s;
    };
    return simple(a).compare(simple(b), Qt::CaseInsensitive) == 0;
}

// The table named after the first FROM of a statement ("" when none).
QString TablaDeSentencia(const QString& s) {
    // Only the first FROM is used, so for a statement with a subquery in its column list this is
    // the subquery's table.
    static const QRegularExpression re(QStringLiteral("\\bfrom\\s+([A-Za-z0-9_.@#$\\[\\]]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(s);
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

bool EsSentenciaConsulta(const QString& origen) {
    static const QRegularExpression re(QStringLiteral("^\\s*select\\s"), QRegularExpression::CaseInsensitiveOption);
    return re.match(origen).hasMatch();
}

QStringList ColumnasDeSentencia(const QString& sentencia) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*select\\s+(.*?)\\s+from\\s"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // A blank is appended so that a statement ending right after "from" still has the whitespace
    // the pattern needs after FROM. The lazy group stops at the first FROM.
    const auto m = re.match(sentencia + QLatin1Char(' '));
    QStringList r;
    if (!m.hasMatch()) return r;
    for (const QString& c : m.captured(1).split(QLatin1Char(','))) {
        const QString t = c.trimmed();
        if (!t.isEmpty()) r << t;
    }
    return r;
}

PresentadorConsulta clsConsulta::EstablecerPresentador(PresentadorConsulta p) {
    // The previous presenter is moved out before the new one is stored, so the caller gets it back
    // and can restore it.
    PresentadorConsulta previo = std::move(PresentadorGlobal());
    PresentadorGlobal() = std::move(p);
    return previo;
}

const PresentadorConsulta& clsConsulta::Presentador() { return PresentadorGlobal(); }

PeticionConsulta clsConsulta::Preparar(const QString& origen, const QStringList* columnas, const QString& titulo,
                                       const QString& orden, const QString& filtro, const QString& sentencia,
                                       const QString& valorActual) const {
    PeticionConsulta p;
    p.CampoClave = CampoClave.trimmed();
    p.MultiSeleccion = MultiSeleccion;
    if (MultiSeleccion) {
        // The initial marks come only from the box text, split on commas, with blank items
        // dropped.
        for (const QString& c : valorActual.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!c.trimmed().isEmpty()) p.Preseleccion << c.trimmed();
    }

    std::optional<DefinicionConsulta> def;
    if (EsSentenciaConsulta(origen)) {
        // A complete statement is run as given: the definition is consulted only for its title and
        // widths, and the filter, order and columns arguments are ignored.
        p.Sentencia = origen.trimmed();
        p.Tabla = TablaDeSentencia(p.Sentencia);
        if (!ArchivoDefiniciones.isEmpty() && !p.Tabla.isEmpty())
            def = BuscarDefinicionConsulta(ArchivoDefiniciones, p.Tabla);
    } else {
        const QString tabla = origen.trimmed();
        // The name check runs before the table name is placed into the statement text.
        if (!EsNombreTabla(tabla)) LanzarErrorRuntime(redaccion::TablaDeConsulta, tabla, QStringLiteral("clsConsulta"));
        p.Tabla = tabla;
        if (!ArchivoDefiniciones.isEmpty()) def = BuscarDefinicionConsulta(ArchivoDefiniciones, tabla);

        QStringList cols;
        if (columnas && !columnas->isEmpty()) {
            for (const QString& c : *columnas)
                if (!c.trimmed().isEmpty()) cols << c.trimmed();
        }
        // Column sources are tried in a fixed order: the caller's collection, then the
        // definition's "|"-separated Campos, then the caller's statement, and finally "*".
        if (cols.isEmpty() && def) {
            for (const QString& c : SinRellenoConsulta(def->Campos).split(QLatin1Char('|'), Qt::SkipEmptyParts))
                if (!c.trimmed().isEmpty()) cols << c.trimmed();
        }
        if (cols.isEmpty()) cols = ColumnasDeSentencia(sentencia);
        if (cols.isEmpty()) cols << QStringLiteral("*");
        const bool todas = cols.size() == 1 && cols.first() == QLatin1String("*");
        if (!todas && !p.CampoClave.isEmpty()) {
            bool esta = false;
            for (const QString& c : cols) esta = esta || MismaColumna(c, p.CampoClave);
            // The key column is appended when it is not listed, so the chosen row can always give
            // back its key. With "*" it is already included.
            if (!esta) cols << p.CampoClave;
        }

        QStringList condiciones;
        if (def) {
            const QString f = SinRellenoConsulta(def->Filtro);
            if (!f.isEmpty()) condiciones << f;
        }
        const QString f = SinWhere(filtro);
        if (!f.isEmpty()) condiciones << f;

        QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabla +
                      QStringLiteral(" with(nolock)");
        if (condiciones.size() == 1)
            sql += QStringLiteral(" WHERE ") + condiciones.first();
        else if (condiciones.size() > 1)
            sql += QStringLiteral(" WHERE (") + condiciones.join(QStringLiteral(") AND (")) + QLatin1Char(')');
        sql += QStringLiteral(" ORDER BY ") + (orden.trimmed().isEmpty() ? QStringLiteral("1") : orden.trimmed());
        p.Sentencia = sql;
    }

    p.Titulo = titulo.trimmed();
    if (p.Titulo.isEmpty() && def) p.Titulo = SinRellenoConsulta(def->Titulo);
    // Caption sources are tried in this order: the argument, then the definition's title, then the
    // table name, then "Consulta".
    if (p.Titulo.isEmpty()) p.Titulo = p.Tabla.isEmpty() ? QStringLiteral("Consulta") : p.Tabla;
    if (!ArchivoDefiniciones.isEmpty() && !p.Tabla.isEmpty())
        p.Anchos = ListaAnchosConsulta(AnchosConsulta(RutaAnchosConsulta(ArchivoDefiniciones), p.Tabla));
    return p;
}

void clsConsulta::CargarFilas(const PeticionConsulta& p, ModeloConsulta& modelo) const {
    clsDatos& datos = BaseDatos ? *BaseDatos : lumbra::Datos();
    RecordsetPtr rs = datos.AbrirRecordset(p.Sentencia, 0, 1);
    QStringList encabezados;
    const int n = rs->FieldCount();
    for (int i = 0; i < n; ++i) encabezados << rs->NombreCampo(i);
    std::vector<QStringList> filas;
    while (!rs->Eof()) {
        QStringList fila;
        fila.reserve(n);
        for (int i = 0; i < n; ++i) fila << TextoValor(rs->ValorCampo(i));
        filas.push_back(std::move(fila));
        rs->MoveNext();
    }
    datos.CerrarRecordset(rs);
    int clave = -1;
    // The key column is the first header naming CampoClave. For example, headers NOMBRE, IDTECNICO
    // with key IDTECNICO give 1; with no match, column 0 is used.
    for (int i = 0; i < encabezados.size() && clave < 0; ++i)
        if (!p.CampoClave.isEmpty() && MismaColumna(encabezados[i], p.CampoClave)) clave = i;
    modelo.Cargar(encabezados, std::move(filas), clave < 0 ? 0 : clave);
}

void clsConsulta::Mostrar(const QString& origen, const QStringList* columnas, const QString& titulo,
                          const QString& orden, const QString& filtro, const QString& sentencia, int opciones,
                          const QString& valorActual) {
    // The outputs are cleared first, so a cancel, a missing presenter or an exception leaves ""
    // and no Seleccionados.
    Resultado.clear();
    Seleccionados.reset();
    // A multiple choice lasts for one list.
    struct Restablecer {
        bool& b;
        ~Restablecer() { b = false; }
    } restablecer{MultiSeleccion};

    const PeticionConsulta p = Preparar(origen, columnas, titulo, orden, filtro, sentencia, valorActual);
    ModeloConsulta modelo;
    CargarFilas(p, modelo);
    modelo.SetMarcable(p.MultiSeleccion);
    if (p.MultiSeleccion) modelo.MarcarClaves(p.Preseleccion);

    const PresentadorConsulta& presentar = Presentador();
    // Without a presenter the lookup counts as cancelled, but the rows have still been read.
    if (!presentar) return;
    RespuestaConsulta r = presentar(p, modelo);
    if (!r.Aceptada) return;

    std::vector<int> filas;
    for (int f : r.Filas)
        if (f >= 0 && f < modelo.Filas()) filas.push_back(f);
    if (p.MultiSeleccion) {
        std::sort(filas.begin(), filas.end());
        // Sorting and removing duplicates puts the keys in list order, each key once, whatever
        // order the presenter reported. Resultado is then the first key, or "" when no row was
        // chosen.
        filas.erase(std::unique(filas.begin(), filas.end()), filas.end());
        QStringList claves;
        for (int f : filas) claves << modelo.Clave(f);
        Resultado = claves.value(0);
        Seleccionados = claves;
        return;
    }
    if (filas.empty()) return;
    const int f = filas.front();
    Resultado = modelo.Clave(f);
    QStringList valores;
    if (columnas && !columnas->isEmpty()) {
        for (const QString& c : *columnas) {
            int i = -1;
            for (int k = 0; k < modelo.Columnas() && i < 0; ++k)
                if (MismaColumna(modelo.Encabezados()[k], c)) i = k;
            // A collection column missing from the result still gets a slot (an empty string), so
            // positions in Seleccionados match positions in the collection.
            valores << (i < 0 ? QString() : modelo.Texto(f, i));
        }
    } else {
        valores << Resultado;
    }
    Seleccionados = valores;
}

void InstalarMostrarConsulta() {
    clsDatos::SetManejadorConsulta([](clsDatos& datos, const QString& tabla, const QString& filtro, QString& campoClave,
                                      QString& campoDescripcion, const QString& columnas) {
        QStringList cols;
        for (const QString& c : columnas.split(QLatin1Char(',')))
            if (!c.trimmed().isEmpty()) cols << c.trimmed();
        // The description is read from the chosen row: it is one of the
        // columns shown.
        int descripcion = -1;
        const QString columnaDescripcion = campoDescripcion.trimmed();
        if (!columnaDescripcion.isEmpty()) {
            for (int i = 0; i < cols.size() && descripcion < 0; ++i)
                if (MismaColumna(cols[i], columnaDescripcion)) descripcion = int(i);
            if (descripcion < 0) {
                cols << columnaDescripcion;
                descripcion = int(cols.size()) - 1;
            }
        }
        clsConsulta& c = Consulta();
        struct Conexion {
            clsConsulta& c;
            clsDatos* previa;
            ~Conexion() { c.BaseDatos = previa; }
        } conexion{c, c.BaseDatos};
        c.BaseDatos = &datos;
        c.CampoClave = campoClave.trimmed();
        // The list shown here is always a single choice, whatever the lookup object was set to.
        c.MultiSeleccion = false;
        c.Mostrar(tabla, cols.isEmpty() ? nullptr : &cols, QString(), QString(), filtro, QString(), 0, QString());
        campoClave = c.Resultado;
        campoDescripcion = (!c.Resultado.isEmpty() && descripcion >= 0 && c.Seleccionados)
                               ? c.Seleccionados->value(descripcion)
                               : QString();
    });
}

clsConsulta& Consulta() {
    static clsConsulta propia;
    clsConsulta* c = ConsultaActual();
    // An object installed with EstablecerConsulta takes precedence; otherwise the own static one
    // is used.
    return c ? *c : propia;
}

clsConsulta* EstablecerConsulta(clsConsulta* c) {
    clsConsulta* previa = ConsultaActual();
    ConsultaActual() = c;
    return previa;
}

}  // namespace lumbra
