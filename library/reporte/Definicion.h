// A report definition as read from its file (format in reports/FORMATO.md):
// page, data sources, formulas, totals, bands with their items. Plain data;
// reading checks every element and attribute, so a definition that loads is
// complete and nothing in it is guessed later.
#pragma once

#include "library/reporte/Expresiones.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace lumbra::reporte {

// A field of a view, "VISTA.CAMPO" (letter case kept as written).
struct RefCampo {
    QString Vista, Campo;
    QString Texto() const { return Vista + QLatin1Char('.') + Campo; }
    bool operator==(const RefCampo& o) const;
};

// "VISTA.CAMPO" split at its first "."; false when it is not of that form or
// the names hold characters a field name may not hold.
bool LeerRefCampo(const QString& texto, RefCampo& ref);
// A name of a view or field: letters, digits, blanks, "_", "-", "$"; not
// empty, not only blanks.
bool NombreValido(const QString& nombre);

// One token of a text item's template.
struct Pieza {
    enum Tipo { Literal, Campo, Formula, Total, Pagina, Paginas, Fecha, Hora, Continua, Suma } tipo = Literal;
    QString texto;   // Literal: the text; Formula/Total: the name
    RefCampo campo;  // Campo
    int col = -1;    // Campo: its column in Definicion::campos
    // Suma: the fields added up, and their columns.
    std::vector<RefCampo> sumandos{};
    std::vector<int> cols{};
};

struct Formato {
    enum Tipo { Ninguno, Numero, Fecha } tipo = Ninguno;
    QString patron;  // empty with Fecha: the regional short date
    // Numero: a text is read with "." as its decimal mark, whatever the
    // regional settings ("numero-punto:").
    bool punto = false;
};

struct Elemento {
    enum Tipo { Texto, Linea, Caja, Imagen, Subreporte } tipo = Texto;
    double x = 0, y = 0, ancho = 0, alto = 0;  // Linea: x,y = x1,y1; ancho,alto = x2,y2
    std::shared_ptr<Condicion> suprimir;
    // Texto
    std::vector<Pieza> piezas;
    QString fuente;
    double tamano = 0;
    bool negrita = false, cursiva = false, subrayado = false, ajustar = false, borde = false;
    int alineacion = 0;  // 0 left, 1 centre, 2 right, 3 justified
    int vertical = 0;    // 0 top, 1 centre, 2 bottom
    QColor color = Qt::black, fondo;
    Formato formato;
    // Linea, Caja
    double grosor = 0.2, redondeo = 0;
    int estilo = 0;  // 0 solid, 1 dashes, 2 dots
    QColor relleno;
    // Imagen
    QString archivo;  // absolute path, checked to lie in the definition's folder
    RefCampo campoImagen;
    int colImagen = -1;
    bool estirar = false;
    // Subreporte
    QString nombre;
    std::vector<std::pair<RefCampo, RefCampo>> enlaces;  // subreport field, field of this report
    std::vector<int> colEnlaces;                         // columns of the fields of this report
    bool PorPagina() const;                              // holds a page number or page count
};

struct Banda {
    enum Tipo { EncabezadoReporte, EncabezadoPagina, EncabezadoGrupo, Detalle, PieGrupo, PiePagina, PieReporte } tipo;
    double alto = 0;
    std::shared_ptr<Condicion> suprimir;
    bool nuevaPaginaAntes = false, nuevaPaginaDespues = false;
    std::vector<Elemento> elementos;
};

struct Grupo {
    RefCampo campo;
    int col = -1;
    bool nuevaPagina = false, reiniciaPaginas = false;
    // The headers print again at the top of a page the group goes on to.
    bool repetirEncabezado = true;
    std::vector<Banda> encabezados, pies;
};

struct VistaDatos {
    QString nombre;
    bool izquierda = false;
    std::vector<std::pair<QString, RefCampo>> enlaces;  // field of this view, field of an earlier view
};

struct OrdenDatos {
    RefCampo campo;
    bool descendente = false;
};

struct TotalDef {
    QString nombre;
    enum Funcion { Suma, Cuenta, Minimo, Maximo } funcion = Suma;
    RefCampo campo;
    int col = -1;
    std::shared_ptr<Condicion> si;
    bool porGrupo = false;
    RefCampo grupo;
    int nivelGrupo = -1;  // index in Definicion::grupos
};

struct Definicion {
    QString archivo;  // where it was read from
    QString carpeta;  // its folder, ending in "/"
    QString titulo;
    QByteArray fuenteXml;  // the file as read (kept for the saved report)
    // Page, in mm.
    double anchoPagina = 210, altoPagina = 297;
    bool rollo = false;
    double margenSup = 10, margenInf = 10, margenIzq = 10, margenDer = 10;
    QString fuente = QStringLiteral("DejaVu Sans");
    double tamanoFuente = 9;
    std::vector<VistaDatos> vistas;
    std::vector<OrdenDatos> orden;
    std::vector<std::pair<QString, QString>> formulas;  // name, default value
    std::vector<TotalDef> totales;
    std::vector<Banda> encabezadoReporte, encabezadoPagina, detalle, piePagina, pieReporte;
    std::vector<Grupo> grupos;  // outermost first
    // Every field the definition reads, once each: the columns of its query.
    std::vector<RefCampo> campos;
    bool usaPaginas = false;  // some text holds the page count

    // Column of a field, adding it when `agregar`; -1 when absent.
    int Columna(const RefCampo& r, bool agregar = false);

    double AnchoUtil() const { return anchoPagina - margenIzq - margenDer; }
    // The declared view of that name (letter case ignored), or null.
    const VistaDatos* Vista(const QString& nombre) const;
    // The items of a kind, band by band (groups' bands after the others).
    std::vector<const Elemento*> Elementos(Elemento::Tipo tipo) const;
    // Every subreport named by an item, once each.
    QStringList Subreportes() const;
};

// Reads a definition from XML text. `archivo` names it in messages and gives
// the folder that image files are taken from. Raises ErrorLibreria with a
// message naming the file and the fault when the text is not a definition.
Definicion LeerDefinicion(const QByteArray& xml, const QString& archivo);

}  // namespace lumbra::reporte
