/*
 * Fills ConfiguracionGlobal and the highlight colours by reading one configuration key per step
 * through Cfg, plus the logged user's row in ta_usuarios. Every step runs inside PasoSilencioso,
 * so a failure leaves that member as it was and the next step still runs. The small helpers fix
 * how each key's text becomes a flag or number. Some steps depend on earlier ones: the table name
 * first, UsaFacturaProforma before the user row, and the colour and CONDIVAEMPRESA fallbacks after
 * their reads.
 */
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
// The value is trimmed before the comparison, unlike EsSi.
bool EsSiRecortado(const QString& clave) { return IgualTexto(Recortar(Cfg(clave)), QStringLiteral("SI")); }
// A missing key reads " " and therefore counts as true.
bool NoEsNo(const QString& clave) { return !IgualTexto(Recortar(Cfg(clave)), QStringLiteral("NO")); }
// False for a blank value or "NO" (untrimmed); the key is read twice.
bool TresVias(const QString& clave) {
    // The first read decides blankness after trimming. The second compares the untrimmed value, so
    // only an exact "NO" after IgualTexto gives false.
    if (Recortar(Cfg(clave)).isEmpty()) return false;
    return !IgualTexto(Cfg(clave), QStringLiteral("NO"));
}
QString TextoRecortado(const QString& clave) { return Recortar(Cfg(clave)); }
// Val takes the leading number of the text, and CInt then makes it a 16-bit integer.
qint16 Numero16(const QString& clave) { return CInt(Val(Cfg(clave))); }
// The whole part of the value; out of the 32-bit range raises error 6.
qint32 Numero32(const QString& clave) {
    // Only the whole part is kept, e.g. "255.9" gives 255 before the range test.
    const long long v = ValorMoneda(Cfg(clave)).Entero();
    if (v < -2147483648LL || v > 2147483647LL) ErrorDesbordamiento();
    return static_cast<qint32>(v);
}

}  // namespace

// Each setting is one silent step: a failing read or conversion leaves the
// member as it was.
void LeerConfiguracion(const QString& rutaPrograma) {
    TipoConfiguracionGlobal& c = ConfiguracionGlobal;
    // Set before any Cfg call. LeerClave substitutes its default only when the name is blank, so
    // every read below uses this name.
    PasoSilencioso([&] { TablaConfiguracion = QStringLiteral("ta_configuracion"); });
    PasoSilencioso([&] {
        c.MostrarStockenConsultas =
            IgualTexto(Utilidades().ValorCampo(QVariant(Cfg(QStringLiteral("MostrarStockenConsultas")))).toString(),
                       QStringLiteral("SI"));
    });
    PasoSilencioso([&] { c.TituloClientes = TextoRecortado(QStringLiteral("TituloClientes")); });
    PasoSilencioso([&] { c.TituloProveedores = TextoRecortado(QStringLiteral("TituloProveedores")); });
    // Built from the folder alone, with no database read.
    PasoSilencioso([&] { c.RutaDocTareas = rutaPrograma + QStringLiteral("KVDOCTareas.kvd"); });
    PasoSilencioso(
        [&] { c.EXIGECLAVECONSULTALIKEARTICULOS = EsSi(QStringLiteral("EXIGECLAVECONSULTALIKEARTICULOS")); });
    PasoSilencioso([&] { c.UsaConsultaLike = EsSi(QStringLiteral("UsaConsultaLike")); });
    // Kept untrimmed. DecimalesMoneda reads it through Val when the decimals code is -1.
    PasoSilencioso([&] { c.CantidadDecimales = Cfg(QStringLiteral("CantidadDecimales")); });
    PasoSilencioso([&] { c.SS_CONFIDENCIALIDAD = EsSi(QStringLiteral("SS_CONFIDENCIALIDAD")); });
    PasoSilencioso([&] { c.UsaMultilesMonedas = EsSi(QStringLiteral("UsaMultilesMonedas")); });
    // Must run before the user row, which only re-reads verproforma while this flag is already on.
    PasoSilencioso([&] { c.UsaFacturaProforma = EsSi(QStringLiteral("UsaFacturaProforma")); });
    PasoSilencioso([&] { c.USACCOSTO = EsSi(QStringLiteral("USACCOSTO")); });
    PasoSilencioso([&] { c.USA_STK_STOCK_UDKG = EsSi(QStringLiteral("USA_STK_STOCK_UDKG")); });

    // The logged user's row: business unit and the pro-forma right.
    {
        clsDatos& datos = Datos();
        RecordsetPtr rs;
        PasoSilencioso([&] {
            rs = datos.AbrirRecordset(QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = '") +
                                          Apostrofes(UsuarioLogeado) + QLatin1Char('\''),
                                      0, 1);
        });
        bool hayFila = false;
        // If the open failed, rs is null and the row steps are skipped.
        PasoSilencioso([&] { hayFila = rs && !rs->Eof(); });
        if (hayFila) {
            PasoSilencioso(
                [&] { c.UnidadNegocioUsuario = Utilidades().TextoCampo(rs->Fields(QStringLiteral("UNegocio"))); });
            PasoSilencioso([&] {
                if (c.UsaFacturaProforma) {
                    const QVariant v = rs->Fields(QStringLiteral("verproforma")).Value();
                    // A Null verproforma aborts the step, so the configured value stays.
                    if (!v.isValid() || v.isNull()) LanzarErrorRuntime(ErrUsoDeNull);
                    c.UsaFacturaProforma = v.toBool();
                }
            });
        }
        PasoSilencioso([&] { datos.CerrarRecordset(rs); });
        PasoSilencioso([&] {
            // Also covers a failed or missing user row.
            if (c.UnidadNegocioUsuario.isEmpty()) c.UnidadNegocioUsuario = QStringLiteral("   1");
        });
    }

    PasoSilencioso([&] { c.UNIDADDEMEDIDA_M3 = TextoRecortado(QStringLiteral("UNIDADDEMEDIDA_M3")); });
    PasoSilencioso([&] { c.UNIDADDEMEDIDA_BL = TextoRecortado(QStringLiteral("UNIDADDEMEDIDA_BL")); });
    PasoSilencioso([&] { c.UNIDADDEMEDIDA_KG = TextoRecortado(QStringLiteral("UNIDADDEMEDIDA_KG")); });
    PasoSilencioso([&] { c.PERIODO = Numero16(QStringLiteral("PERIODO")); });
    PasoSilencioso([&] { c.RazonSocialPorUneg = EsSiRecortado(QStringLiteral("RazonSocialPorUneg")); });
    PasoSilencioso([&] { c.VALIDACODIGOBARRA = EsSiRecortado(QStringLiteral("VALIDACODIGOBARRA")); });

    // Highlight colours: a background of 0 means cyan.
    PasoSilencioso([&] { ColorFondo = Numero32(QStringLiteral("CFondo")); });
    PasoSilencioso([&] { ColorLetra = Numero32(QStringLiteral("CLetra")); });
    PasoSilencioso([&] {
        // Runs after the read, so a missing or zero CFondo ends up with the cyan value.
        if (ColorFondo == 0) ColorFondo = 16776960;
    });

    PasoSilencioso([&] { c.ModuloOrdenDeTrabajo = NoEsNo(QStringLiteral("ModuloOrdenDeTrabajo")); });
    PasoSilencioso([&] { c.V_ModificaCPrecio = TresVias(QStringLiteral("V_ModificaCPrecio")); });
    PasoSilencioso([&] { c.C_ModificaCPrecio = TresVias(QStringLiteral("C_ModificaCPrecio")); });
    PasoSilencioso([&] { c.MADERERA = TresVias(QStringLiteral("MADERERA")); });
    PasoSilencioso([&] { c.MAD_TIRAS = TextoRecortado(QStringLiteral("MAD_TIRAS")); });
    PasoSilencioso([&] { c.MAD_P2 = TextoRecortado(QStringLiteral("MAD_P2")); });
    PasoSilencioso([&] { c.MAD_ML = TextoRecortado(QStringLiteral("MAD_ML")); });
    PasoSilencioso([&] { c.MAD_M2 = TextoRecortado(QStringLiteral("MAD_M2")); });
    PasoSilencioso([&] { c.MAD_HOJAS = TextoRecortado(QStringLiteral("MAD_HOJAS")); });
    PasoSilencioso([&] { c.MAD_ML_P2 = TextoRecortado(QStringLiteral("MAD_ML_P2")); });
    PasoSilencioso([&] { c.MAD_M2_P2 = TextoRecortado(QStringLiteral("MAD_M2_P2")); });
    PasoSilencioso([&] { c.MAD_ML_M2 = TextoRecortado(QStringLiteral("MAD_ML_M2")); });
    PasoSilencioso([&] { c.CuentaCtroDist = TextoRecortado(QStringLiteral("CuentaCtroDist")); });
    // Stored in ten-thousandths, so "12.5" gives 125000.
    PasoSilencioso([&] { c.MaxDto = ValorMoneda(TextoRecortado(QStringLiteral("MaxDto"))).Diezmilesimos(); });
    PasoSilencioso(
        [&] { c.MaxDtoProforma = ValorMoneda(TextoRecortado(QStringLiteral("MaxDtoProforma"))).Diezmilesimos(); });
    PasoSilencioso([&] { c.PideClave_StockNeg = TresVias(QStringLiteral("PideClave_StockNeg")); });
    PasoSilencioso([&] { c.PideClave_MarkUpBase = TresVias(QStringLiteral("PideClave_MarkUpBase")); });
    PasoSilencioso([&] { c.PideClave_LimiteCredito = TresVias(QStringLiteral("PideClave_LimiteCredito")); });
    PasoSilencioso([&] { c.SS_BloqueoActivo = EsSi(QStringLiteral("SS_BloqueoActivo")); });
    PasoSilencioso([&] { c.UTILIZARFECHADIA = EsSi(QStringLiteral("UTILIZARFECHADIA")); });
    PasoSilencioso([&] { c.AsignacionAutomaticaDeLoteING = EsSi(QStringLiteral("AsignacionAutomaticaDeLoteING")); });
    PasoSilencioso(
        [&] { c.AsignacionAutomaticaDeLoteINGOP = EsSi(QStringLiteral("AsignacionAutomaticaDeLoteINGOP")); });
    PasoSilencioso([&] { c.CONDIVAEMPRESA = Numero16(QStringLiteral("CONDIVAEMPRESA")); });
    PasoSilencioso([&] {
        // Falls back to CONDIVA, and then to 1 when both keys read 0.
        if (c.CONDIVAEMPRESA == 0) c.CONDIVAEMPRESA = Numero16(QStringLiteral("CONDIVA"));
    });
    PasoSilencioso([&] {
        if (c.CONDIVAEMPRESA == 0) c.CONDIVAEMPRESA = 1;
    });
    PasoSilencioso([&] {
        // A missing key reads " " and becomes "1000". Any other non-blank value is kept untrimmed.
        c.Top_Default = Cfg(QStringLiteral("Top_Default"));
        if (Recortar(c.Top_Default).isEmpty()) c.Top_Default = QStringLiteral("1000");
    });
}

}  // namespace lumbra
