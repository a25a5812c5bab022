/*
 * Parses an XML report definition into a Definicion, rejecting anything not allowed, and provides
 * lookups over the result. Lectura walks a QXmlStreamReader once, depth first: Leer reads the
 * <reporte> root and hands each child to LeerPagina, LeerDatos, LeerGrupo, LeerBanda with
 * LeerElemento, or LeerTotal. Each of these checks the element's attributes against a list of
 * allowed names. Any problem throws ErrorLibreria through Fallo, naming the file and line. Field
 * references found in templates, conditions, images and links are collected in usados_ and checked
 * against the declared views only after the whole file is read. Columnas then gives every
 * reference a column index in d.campos, the list that the query selects.
 */
#include "library/reporte/Definicion.h"

#include "library/datos/clsDatos.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>

namespace lumbra::reporte {

// Both parts compare case-insensitively, so "Cli.Nombre" equals "cli.NOMBRE". Columna relies on
// this to avoid selecting one field twice.
bool RefCampo::operator==(const RefCampo& o) const {
    return Vista.compare(o.Vista, Qt::CaseInsensitive) == 0 && Campo.compare(o.Campo, Qt::CaseInsensitive) == 0;
}

// Allows only letters, digits, space, underscore, hyphen and dollar, and rejects blank names. This
// excludes brackets and dots, which keeps names usable inside the bracketed identifiers the query
// builds.
bool NombreValido(const QString& n) {
    if (n.trimmed().isEmpty()) return false;
    for (QChar c : n)
        if (!(c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('_') || c == QLatin1Char('-') ||
              c == QLatin1Char('$')))
            return false;
    return true;
}

// Splits at the first dot, so "Ventas.Total.x" gives field "Total.x", which NombreValido rejects
// because it contains a dot.
bool LeerRefCampo(const QString& texto, RefCampo& ref) {
    const int punto = texto.indexOf(QLatin1Char('.'));
    if (punto < 0) return false;
    ref.Vista = texto.left(punto).trimmed();
    ref.Campo = texto.mid(punto + 1).trimmed();
    return NombreValido(ref.Vista) && NombreValido(ref.Campo);
}

// Only the argument is trimmed here, because stored view names are trimmed when they are read.
const VistaDatos* Definicion::Vista(const QString& nombre) const {
    for (const VistaDatos& v : vistas)
        if (v.nombre.compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) return &v;
    return nullptr;
}

bool Elemento::PorPagina() const {
    for (const Pieza& p : piezas)
        if (p.tipo == Pieza::Pagina || p.tipo == Pieza::Paginas) return true;
    return false;
}

// Returns the index of an equal reference already in campos. Otherwise it appends the reference
// when agregar is set, or returns -1. For example, with campos [A.x], Columna(a.X, true) returns 0
// and adds nothing.
int Definicion::Columna(const RefCampo& r, bool agregar) {
    for (size_t i = 0; i < campos.size(); ++i)
        if (campos[i] == r) return int(i);
    if (!agregar) return -1;
    campos.push_back(r);
    return int(campos.size() - 1);
}

// Elements are collected from the report header, page header, detail, page footer and report
// footer bands, then from each group's headers and footers in group order. The pointers stay valid
// only while these vectors are not modified.
std::vector<const Elemento*> Definicion::Elementos(Elemento::Tipo tipo) const {
    std::vector<const Elemento*> r;
    auto ver = [&](const std::vector<Banda>& bandas) {
        for (const Banda& b : bandas)
            for (const Elemento& e : b.elementos)
                if (e.tipo == tipo) r.push_back(&e);
    };
    ver(encabezadoReporte);
    ver(encabezadoPagina);
    ver(detalle);
    ver(piePagina);
    ver(pieReporte);
    for (const Grupo& g : grupos) {
        ver(g.encabezados);
        ver(g.pies);
    }
    return r;
}

// Names are deduplicated case-insensitively, keeping the first spelling met.
QStringList Definicion::Subreportes() const {
    QStringList r;
    for (const Elemento* e : Elementos(Elemento::Subreporte))
        if (!r.contains(e->nombre, Qt::CaseInsensitive)) r.append(e->nombre);
    return r;
}

namespace {

// Each instance reads one document: Leer consumes the reader, and usados_ accumulates references
// across the whole read.
class Lectura {
public:
    Lectura(const QByteArray& xml, const QString& archivo) : x_(xml), archivo_(archivo) {}

    Definicion Leer() {
        Definicion d;
        d.archivo = archivo_;
        // The folder keeps a trailing slash.
        d.carpeta = QFileInfo(archivo_).absolutePath() + QLatin1Char('/');
        if (!Siguiente()) Fallo(QStringLiteral("el archivo está vacío"));
        if (x_.name() != QLatin1String("reporte")) Fallo(QStringLiteral("no empieza con <reporte>"));
        Atributos(QStringList{"formato", "version", "titulo"});
        // The format must be exactly "lumbra" and the version exactly "1". Any other value, or a
        // missing attribute, fails.
        if (Attr("formato") != QLatin1String("lumbra")) Fallo(QStringLiteral("falta formato=\"lumbra\""));
        if (Attr("version") != QLatin1String("1")) Fallo(QStringLiteral("versión no admitida: ") + Attr("version"));
        d.titulo = Attr("titulo");
        bool pagina = false, datos = false;
        // Hijo returns false at </reporte>, ending the loop over the root's children.
        while (Hijo()) {
            const QString n = x_.name().toString();
            if (n == QLatin1String("pagina")) {
                if (pagina) Fallo(QStringLiteral("<pagina> repetida"));
                pagina = true;
                LeerPagina(d);
            } else if (n == QLatin1String("datos")) {
                if (datos) Fallo(QStringLiteral("<datos> repetido"));
                datos = true;
                LeerDatos(d);
            } else if (n == QLatin1String("formulas")) {
                Atributos({});
                while (Hijo()) {
                    Esperar("formula");
                    Atributos({"nombre"});
                    const QString nombre = Requerido("nombre");
                    d.formulas.emplace_back(nombre, x_.readElementText());
                }
            } else if (n == QLatin1String("totales")) {
                Atributos({});
                while (Hijo()) {
                    Esperar("total");
                    d.totales.push_back(LeerTotal());
                }
            } else if (n == QLatin1String("banda")) {
                Banda b = LeerBanda();
                switch (b.tipo) {
                    case Banda::EncabezadoReporte: d.encabezadoReporte.push_back(std::move(b)); break;
                    case Banda::EncabezadoPagina: d.encabezadoPagina.push_back(std::move(b)); break;
                    case Banda::Detalle: d.detalle.push_back(std::move(b)); break;
                    case Banda::PiePagina: d.piePagina.push_back(std::move(b)); break;
                    case Banda::PieReporte: d.pieReporte.push_back(std::move(b)); break;
                    // Group header and footer bands are rejected at top level. LeerGrupo accepts
                    // them instead.
                    default: Fallo(QStringLiteral("una banda de grupo va dentro de <grupo>"));
                }
            } else if (n == QLatin1String("grupo")) {
                LeerGrupo(d);
            } else {
                Fallo(QStringLiteral("elemento desconocido <%1>").arg(n));
            }
        }
        // The loop can also end because of a parse error, which is reported here.
        if (x_.hasError()) Fallo(x_.errorString());
        if (!datos) Fallo(QStringLiteral("falta <datos>"));
        // Every name the definition uses must belong to a declared view.
        auto comprobar = [&](const RefCampo& r) {
            if (!d.Vista(r.Vista)) Fallo(QStringLiteral("la vista %1 no está declarada en <datos>").arg(r.Vista));
        };
        for (const OrdenDatos& o : d.orden) comprobar(o.campo);
        for (const Grupo& g : d.grupos) comprobar(g.campo);
        for (const TotalDef& t : d.totales) {
            // A count needs no field, so its field is checked only for the other functions.
            if (t.funcion != TotalDef::Cuenta) comprobar(t.campo);
            if (t.porGrupo) {
                bool hay = false;
                // The group is matched with RefCampo's case-insensitive equality.
                for (const Grupo& g : d.grupos) hay = hay || g.campo == t.grupo;
                if (!hay) Fallo(QStringLiteral("el total %1 nombra un grupo que no existe").arg(t.nombre));
            }
        }
        for (const RefCampo& r : usados_) comprobar(r);
        // Columns are assigned only after every reference has passed the checks above.
        Columnas(d);
        return d;
    }

    // Holds the references met in templates, conditions, image fields and subreport links. Leer
    // checks them all against the declared views.
    std::vector<RefCampo> usados_;

private:
    // Gives every field reference its column in the query.
    static void Columnas(Definicion& d) {
        // Visits both operands of every comparison in the condition and gives each field operand
        // its column index. A null condition is skipped.
        auto cond = [&](const std::shared_ptr<Condicion>& c) {
            if (!c) return;
            for (auto& y : c->o)
                for (Comparacion& k : y)
                    for (Operando* o : {&k.izq, &k.der})
                        if (o->tipo == Operando::Campo) o->col = d.Columna(RefCampo{o->vista, o->nombre}, true);
        };
        // Groups are numbered first, so their fields take the lowest column indexes ahead of
        // totals and bands.
        for (Grupo& g : d.grupos) g.col = d.Columna(g.campo, true);
        for (size_t i = 0; i < d.totales.size(); ++i) {
            TotalDef& t = d.totales[i];
            // A count without a field has an empty view name and gets no column.
            if (!t.campo.Vista.isEmpty()) t.col = d.Columna(t.campo, true);
            cond(t.si);
            if (t.porGrupo)
                for (size_t g = 0; g < d.grupos.size(); ++g)
                    if (d.grupos[g].campo == t.grupo) t.nivelGrupo = int(g);
        }
        auto bandas = [&](std::vector<Banda>& v) {
            for (Banda& b : v) {
                cond(b.suprimir);
                for (Elemento& e : b.elementos) {
                    cond(e.suprimir);
                    for (Pieza& p : e.piezas) {
                        if (p.tipo == Pieza::Campo) p.col = d.Columna(p.campo, true);
                        // cols is rebuilt from sumandos, so it always has one index per addend, in
                        // the same order.
                        p.cols.clear();
                        for (const RefCampo& s : p.sumandos) p.cols.push_back(d.Columna(s, true));
                        // The definition is marked as using the total page count as soon as any
                        // piece asks for it.
                        if (p.tipo == Pieza::Paginas) d.usaPaginas = true;
                    }
                    if (e.tipo == Elemento::Imagen && !e.campoImagen.Vista.isEmpty())
                        e.colImagen = d.Columna(e.campoImagen, true);
                    // colEnlaces gains one index per link, in link order.
                    for (auto& en : e.enlaces) e.colEnlaces.push_back(d.Columna(en.second, true));
                }
            }
        };
        bandas(d.encabezadoReporte);
        bandas(d.encabezadoPagina);
        bandas(d.detalle);
        bandas(d.piePagina);
        bandas(d.pieReporte);
        for (Grupo& g : d.grupos) {
            bandas(g.encabezados);
            bandas(g.pies);
        }
    }

    QXmlStreamReader x_;
    QString archivo_;

    // Wraps the reason in the file-level message and adds the reader's line when it knows one.
    [[noreturn]] void Fallo(const QString& porque) {
        throw ErrorLibreria{
            ErrorReporte,
            QStringLiteral("El archivo %1 no es una definición de reporte de Lumbra (%2%3)")
                .arg(archivo_, porque,
                     x_.lineNumber() > 0 ? QStringLiteral(", línea %1").arg(x_.lineNumber()) : QString()),
            QStringLiteral("Reporte")};
    }
    // Moves to the next start element at any depth. It is used only to reach the root.
    bool Siguiente() {
        while (!x_.atEnd()) {
            x_.readNext();
            if (x_.isStartElement()) return true;
        }
        if (x_.hasError()) Fallo(x_.errorString());
        return false;
    }
    // Next child element of the current one; false at its end.
    bool Hijo() {
        while (!x_.atEnd()) {
            x_.readNext();
            if (x_.isStartElement()) return true;
            // An end tag here is the current element's own end tag. Every child handler must
            // consume its own end tag, with skipCurrentElement or its own Hijo loop, or the parent
            // loop would stop early.
            if (x_.isEndElement()) return false;
            if (x_.isCharacters() && !x_.isWhitespace())
                Fallo(QStringLiteral("texto suelto dentro de <%1>").arg(x_.name().toString()));
        }
        if (x_.hasError()) Fallo(x_.errorString());
        return false;
    }
    void Esperar(const char* nombre) {
        if (x_.name() != QLatin1String(nombre))
            Fallo(QStringLiteral("se esperaba <%1> y hay <%2>").arg(QLatin1String(nombre), x_.name().toString()));
    }
    // Every attribute present must be in validos. Missing attributes are handled by the readers
    // below.
    void Atributos(const QStringList& validos) {
        for (const QXmlStreamAttribute& a : x_.attributes())
            if (!validos.contains(a.name().toString()))
                Fallo(QStringLiteral("atributo desconocido %1 en <%2>").arg(a.name().toString(), x_.name().toString()));
    }
    QString Attr(const char* n) const { return x_.attributes().value(QLatin1String(n)).toString(); }
    bool Tiene(const char* n) const { return x_.attributes().hasAttribute(QLatin1String(n)); }
    QString Requerido(const char* n) {
        if (!Tiene(n))
            Fallo(QStringLiteral("falta el atributo %1 en <%2>").arg(QLatin1String(n), x_.name().toString()));
        return Attr(n);
    }
    double Numero(const char* n, double def, bool requerido = false) {
        if (!Tiene(n)) {
            if (requerido) Requerido(n);
            return def;
        }
        bool ok = false;
        const double v = Attr(n).trimmed().toDouble(&ok);
        if (!ok || v < 0 || v > 10000)
            Fallo(QStringLiteral("%1=\"%2\" no es una medida").arg(QLatin1String(n), Attr(n)));
        return v;
    }
    // Only "si" and "no" are accepted, compared case-sensitively.
    bool Flag(const char* n, bool def = false) {
        if (!Tiene(n)) return def;
        const QString v = Attr(n);
        if (v == QLatin1String("si")) return true;
        if (v == QLatin1String("no")) return false;
        Fallo(QStringLiteral("%1=\"%2\": se esperaba si o no").arg(QLatin1String(n), v));
    }
    // Returns the value's position in opciones, matched exactly. For example,
    // orientacion="horizontal" gives 1. An absent attribute gives def.
    int Opcion(const char* n, const QStringList& opciones, int def) {
        if (!Tiene(n)) return def;
        const int i = opciones.indexOf(Attr(n));
        if (i < 0)
            Fallo(QStringLiteral("%1=\"%2\": se esperaba %3")
                      .arg(QLatin1String(n), Attr(n), opciones.join(QStringLiteral(", "))));
        return i;
    }
    // Only the seven-character #rrggbb form is accepted, so "#fff" fails even though QColor could
    // read it.
    QColor Color(const char* n, const QColor& def) {
        if (!Tiene(n)) return def;
        const QString v = Attr(n);
        QColor c;
        if (v.size() == 7 && v.startsWith(QLatin1Char('#'))) c = QColor::fromString(v);
        if (!c.isValid()) Fallo(QStringLiteral("%1=\"%2\" no es un color #rrggbb").arg(QLatin1String(n), v));
        return c;
    }
    RefCampo Ref(const QString& texto, const char* attr) {
        RefCampo r;
        if (!LeerRefCampo(texto, r))
            Fallo(QStringLiteral("%1=\"%2\": se esperaba VISTA.CAMPO").arg(QLatin1String(attr), texto));
        return r;
    }
    // Errors from LeerCondicion are rethrown through Fallo so the message names the file and line.
    // Field operands are added to usados_ for the later view check.
    std::shared_ptr<Condicion> Cond(const char* attr) {
        if (!Tiene(attr)) return nullptr;
        try {
            auto c = LeerCondicion(Attr(attr));
            for (const auto& y : c->o)
                for (const Comparacion& k : y)
                    for (const Operando* o : {&k.izq, &k.der})
                        if (o->tipo == Operando::Campo) usados_.push_back(RefCampo{o->vista, o->nombre});
            return c;
        } catch (const ErrorLibreria& e) { Fallo(e.Descripcion); }
    }

    void LeerPagina(Definicion& d) {
        Atributos({"tamano", "ancho", "alto", "orientacion", "margen-superior", "margen-inferior", "margen-izquierdo",
                   "margen-derecho", "fuente", "tamano-fuente"});
        // An explicit width and height replace the named size and must both be present. Sizes are
        // in millimetres, as the A4 entry of 210 × 297 shows.
        if (Tiene("ancho") || Tiene("alto")) {
            if (Tiene("tamano")) Fallo(QStringLiteral("<pagina> lleva tamano o ancho y alto, no ambos"));
            d.anchoPagina = Numero("ancho", 0, true);
            d.altoPagina = Numero("alto", 0, true);
            if (d.anchoPagina < 20 || d.altoPagina < 20) Fallo(QStringLiteral("página demasiado pequeña"));
        } else {
            const QString t = Tiene("tamano") ? Attr("tamano") : QStringLiteral("A4");
            if (t == QLatin1String("A4"))
                d.anchoPagina = 210, d.altoPagina = 297;
            else if (t == QLatin1String("A5"))
                d.anchoPagina = 148, d.altoPagina = 210;
            else if (t == QLatin1String("Carta"))
                d.anchoPagina = 215.9, d.altoPagina = 279.4;
            else if (t == QLatin1String("Oficio"))
                d.anchoPagina = 215.9, d.altoPagina = 355.6;
            else if (t == QLatin1String("Rollo80"))
                d.anchoPagina = 80, d.altoPagina = 0, d.rollo = true;
            else if (t == QLatin1String("Rollo58"))
                d.anchoPagina = 58, d.altoPagina = 0, d.rollo = true;
            else
                Fallo(QStringLiteral("tamano=\"%1\" desconocido").arg(t));
        }
        // Horizontal swaps the sides, so A4 becomes 297 × 210.
        if (!d.rollo && Opcion("orientacion", {"vertical", "horizontal"}, 0) == 1)
            std::swap(d.anchoPagina, d.altoPagina);
        // Default margins are 3 on a roll and 10 on a sheet.
        const double m = d.rollo ? 3 : 10;
        d.margenSup = Numero("margen-superior", m);
        d.margenInf = Numero("margen-inferior", m);
        d.margenIzq = Numero("margen-izquierdo", m);
        d.margenDer = Numero("margen-derecho", m);
        if (d.AnchoUtil() <= 5) Fallo(QStringLiteral("los márgenes no dejan lugar"));
        // On A4 with top and bottom margins of 150, the remaining height is 297 − 300, which
        // fails. A roll has no height to check.
        if (!d.rollo && d.altoPagina - d.margenSup - d.margenInf <= 5)
            Fallo(QStringLiteral("los márgenes no dejan lugar"));
        if (Tiene("fuente")) d.fuente = Attr("fuente");
        d.tamanoFuente = Numero("tamano-fuente", 9);
        if (d.tamanoFuente < 1) Fallo(QStringLiteral("tamano-fuente demasiado pequeño"));
        // Consumes any content and the end tag of <pagina>.
        x_.skipCurrentElement();
    }

    // Order matters: the first view is the query's base and may carry no links. Each later view
    // needs at least one link, and each link may only name a view declared before it.
    void LeerDatos(Definicion& d) {
        Atributos({});
        while (Hijo()) {
            const QString n = x_.name().toString();
            if (n == QLatin1String("vista")) {
                Atributos({"nombre", "union"});
                VistaDatos v;
                v.nombre = Requerido("nombre").trimmed();
                if (!NombreValido(v.nombre)) Fallo(QStringLiteral("nombre de vista no válido: ") + v.nombre);
                // Duplicate view names are found case-insensitively.
                if (d.Vista(v.nombre)) Fallo(QStringLiteral("la vista %1 está repetida").arg(v.nombre));
                v.izquierda = Opcion("union", {"interna", "izquierda"}, 0) == 1;
                while (Hijo()) {
                    Esperar("enlace");
                    Atributos({"campo", "con"});
                    const QString campo = Requerido("campo").trimmed();
                    if (!NombreValido(campo)) Fallo(QStringLiteral("nombre de campo no válido: ") + campo);
                    const RefCampo con = Ref(Requerido("con"), "con");
                    if (!d.Vista(con.Vista))
                        Fallo(QStringLiteral("el enlace de %1 nombra %2, que no está declarada antes")
                                  .arg(v.nombre, con.Vista));
                    v.enlaces.emplace_back(campo, con);
                    x_.skipCurrentElement();
                }
                if (d.vistas.empty() && !v.enlaces.empty()) Fallo(QStringLiteral("la primera vista no lleva enlaces"));
                if (!d.vistas.empty() && v.enlaces.empty())
                    Fallo(QStringLiteral("la vista %1 necesita al menos un <enlace>").arg(v.nombre));
                d.vistas.push_back(std::move(v));
            } else if (n == QLatin1String("orden")) {
                Atributos({"campo", "sentido"});
                OrdenDatos o;
                o.campo = Ref(Requerido("campo"), "campo");
                o.descendente = Opcion("sentido", {"asc", "desc"}, 0) == 1;
                d.orden.push_back(o);
                x_.skipCurrentElement();
            } else {
                Fallo(QStringLiteral("elemento desconocido <%1> en <datos>").arg(n));
            }
        }
        if (d.vistas.empty()) Fallo(QStringLiteral("<datos> no declara ninguna vista"));
    }

    TotalDef LeerTotal() {
        Atributos({"nombre", "funcion", "campo", "si", "grupo"});
        TotalDef t;
        t.nombre = Requerido("nombre").trimmed();
        // The option's position is cast to TotalDef::Funcion, and "suma" is the default.
        t.funcion = TotalDef::Funcion(Opcion("funcion", {"suma", "cuenta", "minimo", "maximo"}, 0));
        if (t.funcion != TotalDef::Cuenta)
            t.campo = Ref(Requerido("campo"), "campo");
        else if (Tiene("campo"))
            t.campo = Ref(Attr("campo"), "campo");
        t.si = Cond("si");
        if (Tiene("grupo")) {
            t.porGrupo = true;
            t.grupo = Ref(Attr("grupo"), "grupo");
        }
        x_.skipCurrentElement();
        return t;
    }

    // Nested groups recurse and are appended after their parent, so d.grupos lists groups in
    // document order, outer group first. The parent is addressed by indice because inner push_back
    // calls can reallocate the vector.
    void LeerGrupo(Definicion& d) {
        Atributos({"campo", "nueva-pagina", "reinicia-paginas", "repetir-encabezado"});
        Grupo g;
        g.campo = Ref(Requerido("campo"), "campo");
        g.nuevaPagina = Flag("nueva-pagina");
        g.reiniciaPaginas = Flag("reinicia-paginas");
        g.repetirEncabezado = Flag("repetir-encabezado", true);
        const size_t indice = d.grupos.size();
        d.grupos.push_back(g);
        while (Hijo()) {
            const QString n = x_.name().toString();
            if (n == QLatin1String("grupo")) {
                LeerGrupo(d);
            } else if (n == QLatin1String("banda")) {
                Banda b = LeerBanda();
                if (b.tipo == Banda::EncabezadoGrupo)
                    d.grupos[indice].encabezados.push_back(std::move(b));
                else if (b.tipo == Banda::PieGrupo)
                    d.grupos[indice].pies.push_back(std::move(b));
                else
                    Fallo(QStringLiteral("dentro de <grupo> solo van bandas encabezado-grupo y pie-grupo"));
            } else {
                Fallo(QStringLiteral("elemento desconocido <%1> en <grupo>").arg(n));
            }
        }
    }

    Banda LeerBanda() {
        Atributos({"tipo", "alto", "suprimir-si", "nueva-pagina-antes", "nueva-pagina-despues"});
        Banda b;
        // A default of -1 makes a missing tipo reach Requerido, which throws. Opcion rejects
        // unknown values.
        b.tipo = Banda::Tipo(Opcion("tipo",
                                    {"encabezado-reporte", "encabezado-pagina", "encabezado-grupo", "detalle",
                                     "pie-grupo", "pie-pagina", "pie-reporte"},
                                    -1));
        if (int(b.tipo) < 0) Requerido("tipo");
        b.alto = Numero("alto", 0, true);
        b.suprimir = Cond("suprimir-si");
        b.nuevaPaginaAntes = Flag("nueva-pagina-antes");
        b.nuevaPaginaDespues = Flag("nueva-pagina-despues");
        while (Hijo()) b.elementos.push_back(LeerElemento());
        return b;
    }

    void Caja(Elemento& e) {
        e.x = Numero("x", 0, true);
        e.y = Numero("y", 0, true);
        e.ancho = Numero("ancho", 0, true);
        e.alto = Numero("alto", 0, true);
    }

    // In the template, "{{" and "}}" stand for literal braces. {@name} is a formula, {=name} a
    // total, and {#pagina}, {#paginas}, {#fecha}, {#hora} or {#continua} a special piece. {A.x +
    // B.y} is a sum of fields and {A.x} a single field; all other text is literal. For example,
    // "Total: {=t} {{x}}" gives Literal "Total: ", Total "t", then Literal " {x}".
    std::vector<Pieza> Plantilla(const QString& crudo) {
        const QString t = crudo.trimmed();
        std::vector<Pieza> r;
        QString lit;
        auto cerrarLiteral = [&] {
            if (!lit.isEmpty()) r.push_back(Pieza{Pieza::Literal, lit, {}});
            lit.clear();
        };
        for (int i = 0; i < t.size(); ++i) {
            const QChar c = t[i];
            if (c == QLatin1Char('{') && i + 1 < t.size() && t[i + 1] == QLatin1Char('{')) {
                lit += c;
                ++i;
                continue;
            }
            if (c == QLatin1Char('}') && i + 1 < t.size() && t[i + 1] == QLatin1Char('}')) {
                lit += c;
                ++i;
                continue;
            }
            if (c == QLatin1Char('}')) Fallo(QStringLiteral("llave de cierre suelta en \"%1\"").arg(t));
            if (c != QLatin1Char('{')) {
                lit += c;
                continue;
            }
            // The inner text ends at the first closing brace, so a brace cannot appear inside a
            // piece.
            const int f = t.indexOf(QLatin1Char('}'), i);
            if (f < 0) Fallo(QStringLiteral("falta la llave de cierre en \"%1\"").arg(t));
            const QString dentro = t.mid(i + 1, f - i - 1).trimmed();
            Pieza p;
            if (dentro.startsWith(QLatin1Char('@')) || dentro.startsWith(QLatin1Char('='))) {
                p.tipo = dentro.startsWith(QLatin1Char('@')) ? Pieza::Formula : Pieza::Total;
                p.texto = dentro.mid(1).trimmed();
                if (p.texto.isEmpty()) Fallo(QStringLiteral("falta el nombre en {%1}").arg(dentro));
            } else if (dentro.startsWith(QLatin1Char('#'))) {
                const QString k = dentro.mid(1).trimmed();
                if (k == QLatin1String("pagina"))
                    p.tipo = Pieza::Pagina;
                else if (k == QLatin1String("paginas"))
                    p.tipo = Pieza::Paginas;
                else if (k == QLatin1String("fecha"))
                    p.tipo = Pieza::Fecha;
                else if (k == QLatin1String("hora"))
                    p.tipo = Pieza::Hora;
                else if (k == QLatin1String("continua"))
                    p.tipo = Pieza::Continua;
                else
                    Fallo(QStringLiteral("{%1} desconocido").arg(dentro));
            } else if (dentro.contains(QLatin1Char('+'))) {
                p.tipo = Pieza::Suma;
                for (const QString& s : dentro.split(QLatin1Char('+'))) {
                    RefCampo c;
                    if (!LeerRefCampo(s.trimmed(), c))
                        Fallo(QStringLiteral("{%1} no es una suma de campos VISTA.CAMPO + VISTA.CAMPO").arg(dentro));
                    p.sumandos.push_back(c);
                    usados_.push_back(c);
                }
            } else {
                p.tipo = Pieza::Campo;
                if (!LeerRefCampo(dentro, p.campo))
                    Fallo(QStringLiteral("{%1} no es un campo VISTA.CAMPO").arg(dentro));
                usados_.push_back(p.campo);
            }
            cerrarLiteral();
            r.push_back(p);
            // The loop's increment then moves past the closing brace.
            i = f;
        }
        cerrarLiteral();
        return r;
    }

    Elemento LeerElemento() {
        Elemento e;
        const QString n = x_.name().toString();
        if (n == QLatin1String("texto")) {
            e.tipo = Elemento::Texto;
            Atributos({"x", "y", "ancho", "alto", "fuente", "tamano", "negrita", "cursiva", "subrayado", "alineacion",
                       "vertical", "ajustar", "color", "fondo", "borde", "formato", "suprimir-si"});
            Caja(e);
            e.fuente = Attr("fuente");
            e.tamano = Numero("tamano", 0);
            e.negrita = Flag("negrita");
            e.cursiva = Flag("cursiva");
            e.subrayado = Flag("subrayado");
            e.alineacion = Opcion("alineacion", {"izquierda", "centro", "derecha", "justificada"}, 0);
            e.vertical = Opcion("vertical", {"arriba", "centro", "abajo"}, 0);
            e.ajustar = Flag("ajustar");
            e.borde = Flag("borde");
            e.color = Color("color", Qt::black);
            e.fondo = Color("fondo", QColor());
            if (Tiene("formato")) {
                const QString f = Attr("formato");
                if (f == QLatin1String("fecha"))
                    e.formato.tipo = Formato::Fecha;
                else if (f.startsWith(QLatin1String("fecha:")))
                    e.formato = {Formato::Fecha, f.mid(6)};
                else if (f.startsWith(QLatin1String("numero:")))
                    e.formato = {Formato::Numero, f.mid(7)};
                else if (f.startsWith(QLatin1String("numero-punto:")))
                    e.formato = {Formato::Numero, f.mid(13), true};
                else
                    Fallo(QStringLiteral("formato=\"%1\" desconocido").arg(f));
                // Number formats need a pattern after the colon. The "numero-punto:" form also
                // sets the third Formato field.
                if (e.formato.tipo == Formato::Numero && e.formato.patron.isEmpty())
                    Fallo(QStringLiteral("formato numero sin patrón"));
            }
            e.suprimir = Cond("suprimir-si");
            // The element may hold nothing but text.
            QString contenido;
            // Joins every character chunk up to this element's end tag, which it consumes. Any
            // nested element fails.
            while (!x_.atEnd()) {
                x_.readNext();
                if (x_.isCharacters())
                    contenido += x_.text();
                else if (x_.isEndElement())
                    break;
                else if (x_.isStartElement())
                    Fallo(QStringLiteral("<texto> solo lleva texto"));
            }
            e.piezas = Plantilla(contenido);
            return e;
        }
        if (n == QLatin1String("linea")) {
            e.tipo = Elemento::Linea;
            Atributos({"x1", "y1", "x2", "y2", "grosor", "color", "estilo", "suprimir-si"});
            // A line keeps its endpoints in the box fields: x and y hold the start, ancho and alto
            // hold the end.
            e.x = Numero("x1", 0, true);
            e.y = Numero("y1", 0, true);
            e.ancho = Numero("x2", 0, true);
            e.alto = Numero("y2", 0, true);
            e.grosor = Numero("grosor", 0.2);
            e.color = Color("color", Qt::black);
            e.estilo = Opcion("estilo", {"continua", "guiones", "puntos"}, 0);
            e.suprimir = Cond("suprimir-si");
        } else if (n == QLatin1String("caja")) {
            e.tipo = Elemento::Caja;
            Atributos({"x", "y", "ancho", "alto", "grosor", "color", "relleno", "redondeo", "suprimir-si"});
            Caja(e);
            e.grosor = Numero("grosor", 0.2);
            e.color = Color("color", Qt::black);
            e.relleno = Color("relleno", QColor());
            e.redondeo = Numero("redondeo", 0);
            e.suprimir = Cond("suprimir-si");
        } else if (n == QLatin1String("imagen")) {
            e.tipo = Elemento::Imagen;
            Atributos({"x", "y", "ancho", "alto", "archivo", "campo", "ajuste", "suprimir-si"});
            Caja(e);
            // Exactly one of archivo and campo must be given.
            if (Tiene("archivo") == Tiene("campo")) Fallo(QStringLiteral("<imagen> lleva archivo o campo"));
            if (Tiene("archivo")) {
                const QString a = Attr("archivo");
                const QString carpeta = QFileInfo(archivo_).absolutePath();
                const QString ruta = QDir::cleanPath(carpeta + QLatin1Char('/') + a);
                // The file must be a relative path with no "..", no backslash and no absolute
                // form, and it must resolve inside the definition's folder.
                if (QDir::isAbsolutePath(a) || a.contains(QLatin1String("..")) || a.contains(QLatin1Char('\\')) ||
                    !ruta.startsWith(carpeta + QLatin1Char('/')))
                    Fallo(QStringLiteral("la imagen %1 debe estar junto a la definición").arg(a));
                e.archivo = ruta;
            } else {
                e.campoImagen = Ref(Attr("campo"), "campo");
                usados_.push_back(e.campoImagen);
            }
            e.estirar = Opcion("ajuste", {"proporcional", "estirar"}, 0) == 1;
            e.suprimir = Cond("suprimir-si");
        } else if (n == QLatin1String("subreporte")) {
            e.tipo = Elemento::Subreporte;
            Atributos({"x", "y", "ancho", "nombre", "suprimir-si"});
            e.x = Numero("x", 0, true);
            e.y = Numero("y", 0, true);
            e.ancho = Numero("ancho", 0, true);
            e.nombre = Requerido("nombre").trimmed();
            if (!NombreValido(e.nombre)) Fallo(QStringLiteral("nombre de subreporte no válido: ") + e.nombre);
            e.suprimir = Cond("suprimir-si");
            while (Hijo()) {
                Esperar("enlace");
                Atributos({"campo", "con"});
                // Only con is added to usados_ and checked against this definition's views. campo
                // is stored as given.
                RefCampo sub = Ref(Requerido("campo"), "campo");
                RefCampo con = Ref(Requerido("con"), "con");
                usados_.push_back(con);
                e.enlaces.emplace_back(sub, con);
                x_.skipCurrentElement();
            }
            // Returns here because the Hijo loop has already consumed the end tag. The other
            // element kinds fall through to skipCurrentElement.
            return e;
        } else {
            Fallo(QStringLiteral("elemento desconocido <%1> en <banda>").arg(n));
        }
        // Consumes the content and end tag of a line, box or image.
        x_.skipCurrentElement();
        return e;
    }
};

}  // namespace

// The raw XML is kept alongside the result. An empty title falls back to the file name without its
// last suffix, so "ventas.rep.xml" gives "ventas.rep".
Definicion LeerDefinicion(const QByteArray& xml, const QString& archivo) {
    Lectura l(xml, archivo);
    Definicion d = l.Leer();
    d.fuenteXml = xml;
    if (d.titulo.isEmpty()) d.titulo = QFileInfo(archivo).completeBaseName();
    return d;
}

}  // namespace lumbra::reporte
