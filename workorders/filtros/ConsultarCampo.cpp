#include "workorders/filtros/ConsultarCampo.h"

#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/ConversionVB.h"
#include "library/consulta/clsConsulta.h"
#include "library/datos/clsDatos.h"
#include "lookups/ConsultaLike.h"
#include "lookups/ConsultaTabla.h"

namespace lumbra {

namespace {

// The value a lookup hands back, or nothing when the box keeps its text and
// no Enter follows.
struct Valor {
    bool escribir = false;
    QString texto;
};

// One of the lists of a single table: key column and source.
Valor ListaSimple(const char* clave, const char* origen) {
    clsConsulta& c = Consulta();
    c.CampoClave = QLatin1String(clave);
    c.Mostrar(QLatin1String(origen), nullptr, QString(), QString(), QString(), QString(), 0, QString());
    return {true, c.Resultado};  // a cancelled choice empties the box
}

Valor Buscar(VentanaFiltros& v, int caja, const QString& tag) {
    clsConsulta& c = Consulta();
    if (IgualTexto(tag, "FECHA")) {
        // A closed picker leaves the box as it was.
        if (!v.ElegirFecha(FechaElegida())) return {};
        return {true, FechaElegida()};
    }
    if (IgualTexto(tag, "V_TA_STATUS")) {
        c.CampoClave = QStringLiteral("CODIGOESTADO");
        c.MultiSeleccion = true;
        c.Mostrar(QLatin1String(SentenciaEstados), nullptr, QString(), QString(), QString(), QString(), 0,
                  v.Texto(caja));
        if (c.Seleccionados) {
            QString texto;
            const QStringList& elegidos = *c.Seleccionados;
            for (int i = 0; i < elegidos.size(); ++i) {
                texto += elegidos[i].trimmed();
                if (i + 1 < elegidos.size()) texto += QStringLiteral(", ");
            }
            v.SetTexto(caja, texto);
        }
        return {true, v.Texto(caja)};
    }
    if (IgualTexto(tag, "COMPROBANTES")) return {};
    if (IgualTexto(tag, "CUENTA")) {
        c.CampoClave = QStringLiteral("CODIGO");
        if (Cfg(QStringLiteral("UsaConsultaLIKE")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0) {
            QString tabla = QStringLiteral("VT_Clientes");
            QString texto = v.Texto(caja);
            QString resultado;
            SubConsultaLike(tabla, texto, resultado, false, QString());
        } else {
            c.Mostrar(QStringLiteral("VT_CLIENTES"), &c.Columnas, QString(), QString(), QString(), QString(), 0,
                      QString());
        }
        if (c.Resultado.isEmpty()) return {};
        return {true, c.Resultado};
    }
    if (IgualTexto(tag, "tecnico")) return ListaSimple("IDTECNICO", "V_TA_TECNICOS");
    if (IgualTexto(tag, "V_TA_MOTIVOVTA")) return ListaSimple("IDMOTIVOVTA", "V_TA_MOTIVOVTA");
    if (IgualTexto(tag, "V_TA_UnidadNegocio")) return ListaSimple("codigo", SentenciaUnidadesNegocio);
    if (IgualTexto(tag, "V_TA_VENDEDORES")) return ListaSimple("IDVENDEDOR", "V_TA_VENDEDORES");
    if (IgualTexto(tag, "MA_CUENTASSUC")) {
        c.CampoClave = QStringLiteral("SUCURSAL");
        c.Columnas << QStringLiteral("CODIGO");
        c.Mostrar(QStringLiteral("MA_CUENTASSUC"), &c.Columnas, QString(), QString(),
                  QStringLiteral("DADA_DE_BAJA = 0"), QString(), 0, QString());
        if (c.Seleccionados && !c.Seleccionados->isEmpty()) {
            const bool desde = IgualTexto(v.CampoDatos(caja), "Suc_Desde");
            const int otra = v.IndiceCampo(desde ? QStringLiteral("Cliente_Desde") : QStringLiteral("Cliente_Hasta"));
            if (otra >= 0) v.SetTexto(otra, c.Seleccionados->first());
        }
        return {true, c.Resultado};
    }
    // Any other table: the columns of its tag by the table rules, and its
    // list. With the definitions file the rules' lookup shows the list and
    // hands back the choice; without it the data layer's lookup shows it.
    // The choice is never taken for a column name in a second list.
    QString tabla = tag, columnas, clave, descripcion;
    if (!ConsultaTabla(tabla, columnas, clave, descripcion, false, QString()))
        Datos().MostrarConsulta(tag, QString(), clave, descripcion, columnas);
    return {true, clave};
}

}  // namespace

void ConsultarCampo(VentanaFiltros& ventana) {
    const int caja = ventana.CampoActual();
    const QString tag = ventana.Tag(caja);
    if (tag.isEmpty()) return;
    Valor valor;
    ControlErrores h(QStringLiteral("ConsultarCampo"));
    if (!h([&] { valor = Buscar(ventana, caja, tag); })) return;
    if (!valor.escribir) return;
    ventana.SetTexto(caja, IgualTexto(tag, "FECHA") ? valor.texto : valor.texto.trimmed());
    ventana.PulsarEnter(caja);
}

}  // namespace lumbra
