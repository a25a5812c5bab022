#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/Interno.h"
#include "frame/RegistraError.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"

namespace lumbra {

using namespace interno;

namespace {

// The tests the settings are read with (a missing key reads " ").
bool EsSi(const QString& clave) { return IgualTexto(Cfg(clave), QStringLiteral("SI")); }
bool EsSiRecortado(const QString& clave) { return IgualTexto(Recortar(Cfg(clave)), QStringLiteral("SI")); }
bool NoEsNo(const QString& clave) { return !IgualTexto(Recortar(Cfg(clave)), QStringLiteral("NO")); }
// False for a blank value or "NO" (untrimmed); the key is read twice.
bool TresVias(const QString& clave) {
    if (Recortar(Cfg(clave)).isEmpty()) return false;
    return !IgualTexto(Cfg(clave), QStringLiteral("NO"));
}
QString TextoRecortado(const QString& clave) { return Recortar(Cfg(clave)); }
qint16 Numero16(const QString& clave) { return CInt(Val(Cfg(clave))); }
// The whole part of the value; out of the 32-bit range raises error 6.
qint32 Numero32(const QString& clave) {
    const long long v = ValorMoneda(Cfg(clave)).Entero();
    if (v < -2147483648LL || v > 2147483647LL) ErrorDesbordamiento();
    return static_cast<qint32>(v);
}

// Each setting is one step: a failing read or conversion leaves the member
// as it was.
template <class F>
void Paso(F&& f) {
    PasoSilencioso(std::forward<F>(f));
}

}  // namespace

void LeerConfiguracion(const QString& rutaPrograma) {
    TipoConfiguracionGlobal& c = ConfiguracionGlobal;
    Paso([&] { TablaConfiguracion = QStringLiteral("ta_configuracion"); });
    Paso([&] {
        c.MostrarStockenConsultas =
            IgualTexto(Utilidades().ValorCampo(QVariant(Cfg(QStringLiteral("MostrarStockenConsultas")))).toString(),
                       QStringLiteral("SI"));
    });
    Paso([&] { c.TituloClientes = TextoRecortado(QStringLiteral("TituloClientes")); });
    Paso([&] { c.TituloProveedores = TextoRecortado(QStringLiteral("TituloProveedores")); });
    Paso([&] { c.RutaDocTareas = rutaPrograma + QStringLiteral("KVDOCTareas.kvd"); });
    Paso([&] { c.EXIGECLAVECONSULTALIKEARTICULOS = EsSi(QStringLiteral("EXIGECLAVECONSULTALIKEARTICULOS")); });
    Paso([&] { c.UsaConsultaLike = EsSi(QStringLiteral("UsaConsultaLike")); });
    Paso([&] { c.CantidadDecimales = Cfg(QStringLiteral("CantidadDecimales")); });
    Paso([&] { c.SS_CONFIDENCIALIDAD = EsSi(QStringLiteral("SS_CONFIDENCIALIDAD")); });
    Paso([&] { c.UsaMultilesMonedas = EsSi(QStringLiteral("UsaMultilesMonedas")); });
    Paso([&] { c.UsaFacturaProforma = EsSi(QStringLiteral("UsaFacturaProforma")); });
    Paso([&] { c.USACCOSTO = EsSi(QStringLiteral("USACCOSTO")); });
    Paso([&] { c.USA_STK_STOCK_UDKG = EsSi(QStringLiteral("USA_STK_STOCK_UDKG")); });

    // The logged user's row: business unit and the pro-forma right.
    {
        clsDatos& datos = Datos();
        RecordsetPtr rs;
        Paso([&] {
            rs = datos.AbrirRecordset(QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = '") +
                                          Apostrofes(UsuarioLogeado) + QLatin1Char('\''),
                                      0, 1);
        });
        bool hayFila = false;
        Paso([&] { hayFila = rs && !rs->Eof(); });
        if (hayFila) {
            Paso([&] { c.UnidadNegocioUsuario = Utilidades().TextoCampo(rs->Fields(QStringLiteral("UNegocio"))); });
            Paso([&] {
                if (c.UsaFacturaProforma) {
                    const QVariant v = rs->Fields(QStringLiteral("verproforma")).Value();
                    if (!v.isValid() || v.isNull()) LanzarErrorRuntime(ErrUsoDeNull);
                    c.UsaFacturaProforma = v.toBool();
                }
            });
        }
        Paso([&] { datos.CerrarRecordset(rs); });
        Paso([&] {
            if (c.UnidadNegocioUsuario.isEmpty()) c.UnidadNegocioUsuario = QStringLiteral("   1");
        });
    }

    Paso([&] { c.UNIDADDEMEDIDA_M3 = TextoRecortado(QStringLiteral("UNIDADDEMEDIDA_M3")); });
    Paso([&] { c.UNIDADDEMEDIDA_BL = TextoRecortado(QStringLiteral("UNIDADDEMEDIDA_BL")); });
    Paso([&] { c.UNIDADDEMEDIDA_KG = TextoRecortado(QStringLiteral("UNIDADDEMEDIDA_KG")); });
    Paso([&] { c.PERIODO = Numero16(QStringLiteral("PERIODO")); });
    Paso([&] { c.RazonSocialPorUneg = EsSiRecortado(QStringLiteral("RazonSocialPorUneg")); });
    Paso([&] { c.VALIDACODIGOBARRA = EsSiRecortado(QStringLiteral("VALIDACODIGOBARRA")); });

    // Highlight colours: a background of 0 means cyan.
    Paso([&] { ColorFondo = Numero32(QStringLiteral("CFondo")); });
    Paso([&] { ColorLetra = Numero32(QStringLiteral("CLetra")); });
    Paso([&] {
        if (ColorFondo == 0) ColorFondo = 16776960;
    });

    Paso([&] { c.ModuloOrdenDeTrabajo = NoEsNo(QStringLiteral("ModuloOrdenDeTrabajo")); });
    Paso([&] { c.V_ModificaCPrecio = TresVias(QStringLiteral("V_ModificaCPrecio")); });
    Paso([&] { c.C_ModificaCPrecio = TresVias(QStringLiteral("C_ModificaCPrecio")); });
    Paso([&] { c.MADERERA = TresVias(QStringLiteral("MADERERA")); });
    Paso([&] { c.MAD_TIRAS = TextoRecortado(QStringLiteral("MAD_TIRAS")); });
    Paso([&] { c.MAD_P2 = TextoRecortado(QStringLiteral("MAD_P2")); });
    Paso([&] { c.MAD_ML = TextoRecortado(QStringLiteral("MAD_ML")); });
    Paso([&] { c.MAD_M2 = TextoRecortado(QStringLiteral("MAD_M2")); });
    Paso([&] { c.MAD_HOJAS = TextoRecortado(QStringLiteral("MAD_HOJAS")); });
    Paso([&] { c.MAD_ML_P2 = TextoRecortado(QStringLiteral("MAD_ML_P2")); });
    Paso([&] { c.MAD_M2_P2 = TextoRecortado(QStringLiteral("MAD_M2_P2")); });
    Paso([&] { c.MAD_ML_M2 = TextoRecortado(QStringLiteral("MAD_ML_M2")); });
    Paso([&] { c.CuentaCtroDist = TextoRecortado(QStringLiteral("CuentaCtroDist")); });
    Paso([&] { c.MaxDto = ValorMoneda(TextoRecortado(QStringLiteral("MaxDto"))).Diezmilesimos(); });
    Paso([&] { c.MaxDtoProforma = ValorMoneda(TextoRecortado(QStringLiteral("MaxDtoProforma"))).Diezmilesimos(); });
    Paso([&] { c.PideClave_StockNeg = TresVias(QStringLiteral("PideClave_StockNeg")); });
    Paso([&] { c.PideClave_MarkUpBase = TresVias(QStringLiteral("PideClave_MarkUpBase")); });
    Paso([&] { c.PideClave_LimiteCredito = TresVias(QStringLiteral("PideClave_LimiteCredito")); });
    Paso([&] { c.SS_BloqueoActivo = EsSi(QStringLiteral("SS_BloqueoActivo")); });
    Paso([&] { c.UTILIZARFECHADIA = EsSi(QStringLiteral("UTILIZARFECHADIA")); });
    Paso([&] { c.AsignacionAutomaticaDeLoteING = EsSi(QStringLiteral("AsignacionAutomaticaDeLoteING")); });
    Paso([&] { c.AsignacionAutomaticaDeLoteINGOP = EsSi(QStringLiteral("AsignacionAutomaticaDeLoteINGOP")); });
    Paso([&] { c.CONDIVAEMPRESA = Numero16(QStringLiteral("CONDIVAEMPRESA")); });
    Paso([&] {
        if (c.CONDIVAEMPRESA == 0) c.CONDIVAEMPRESA = Numero16(QStringLiteral("CONDIVA"));
    });
    Paso([&] {
        if (c.CONDIVAEMPRESA == 0) c.CONDIVAEMPRESA = 1;
    });
    Paso([&] {
        c.Top_Default = Cfg(QStringLiteral("Top_Default"));
        if (Recortar(c.Top_Default).isEmpty()) c.Top_Default = QStringLiteral("1000");
    });
}

}  // namespace lumbra
