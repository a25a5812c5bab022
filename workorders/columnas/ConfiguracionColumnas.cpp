#include "workorders/columnas/ConfiguracionColumnas.h"

#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"

namespace lumbra {

namespace {

// The prefix is followed by the trimmed name, so " A " and "A" write the same key.
QString Clave(const QString& nombre) { return QLatin1String(PrefijoConfiguracionColumnas) + nombre.trimmed(); }

// Keeps the cursor on the index that was removed, or on the one before it when the removed item
// was last. For example, removing index 2 from [a,b,c] leaves index 1, and removing the only item
// gives -1.
void QuitarItem(ListaCampos& l, int i) {
    l.Items.removeAt(i);
    if (l.Items.isEmpty())
        l.Actual = -1;
    else
        l.Actual = i < l.Items.size() ? i : i - 1;
}

}  // namespace

ConfiguracionColumnas::ConfiguracionColumnas(const QString& camposDefault) : CamposDefault(camposDefault) {}

// Nothing is trimmed and empty parts are kept: "a,,b" gives three items, the middle one empty.
QStringList ConfiguracionColumnas::ItemsDefault(const QString& campos) { return campos.split(QLatin1Char(',')); }

QString ConfiguracionColumnas::ValorGuardado(const QStringList& seleccion) {
    QString v;
    // For example, ["a ", " b"] gives "a|b|", and an empty list gives "".
    for (const QString& s : seleccion) v += s.trimmed() + QLatin1Char('|');
    return v;
}

QStringList ConfiguracionColumnas::NombresGuardados(const QString& valor) {
    QString v = valor;
    // Only one leading bar is dropped. Blank parts are skipped, and the names that are kept are
    // not trimmed: "|a||b|" gives [a, b].
    if (v.startsWith(QLatin1Char('|'))) v.remove(0, 1);
    QStringList r;
    for (const QString& n : v.split(QLatin1Char('|')))
        if (!n.trimmed().isEmpty()) r << n;
    return r;
}

QString ConfiguracionColumnas::SentenciaBorrar(const QString& nombre) {
    return QStringLiteral("DELETE ta_configuracion WHERE CLAVE = 'SPOTCfg_") + Apostrofes(nombre.trimmed()) +
           QLatin1Char('\'');
}

QString ConfiguracionColumnas::SentenciaListar() {
    return QStringLiteral("Select * from ta_configuracion where clave like 'SPOTCfg_%' order by clave");
}

void ConfiguracionColumnas::CargarCampos() {
    Todos = {};
    Seleccionado = {};
    Seleccionado.Items = ItemsDefault(CamposDefault);
}

void ConfiguracionColumnas::CargarTodos() {
    Seleccionado = {};
    Todos = {};
    Todos.Items = ItemsDefault(CamposDefault);
}

void ConfiguracionColumnas::CargarLstConfig() {
    Guardadas = {};
    ControlErrores h(QStringLiteral("CargarLstConfig"));
    RecordsetPtr rs;
    // If the open fails, the saved list stays empty. Closing is attempted after the reading step,
    // whatever that step returned.
    if (!h([&] { rs = Datos().AbrirRecordset(SentenciaListar(), 0, 1); })) return;
    h([&] {
        while (!rs->Eof()) {
            // mid(8) drops the first eight characters of the key, the "SPOTCfg_" prefix that the
            // query matches, leaving only the layout name.
            Guardadas.Items << Utilidades().TextoCampo(rs->Fields(QStringLiteral("Clave"))).mid(8);
            rs->MoveNext();
        }
    });
    h([&] { Datos().CerrarRecordset(rs); });
}

void ConfiguracionColumnas::GuardaBorrador() {
    // A blank name writes nothing, but the saved list is reloaded anyway.
    if (!NombreConfig.trimmed().isEmpty())
        GrabaCfg(Clave(NombreConfig), ValorGuardado(Seleccionado.Items), QString(), false, QStringLiteral("DATOS"),
                 true);
    CargarLstConfig();
}

void ConfiguracionColumnas::ElegirGuardada() {
    NombreConfig = Guardadas.TextoActual();
    LeerCampos();
}

void ConfiguracionColumnas::LeerCampos() {
    const QString valor = Cfg(Clave(NombreConfig));
    // A missing key reads as one blank: nothing to load, like an empty one.
    if (valor == QLatin1String("|") || valor.trimmed().isEmpty()) return;
    Seleccionado = {};
    CargarTodos();
    Seleccionado.Items = NombresGuardados(valor);
    // Each saved name removes at most its first match from the available list, compared trimmed
    // and without regard to case. A saved name with no default match still stays selected.
    for (const QString& n : Seleccionado.Items) {
        for (int i = 0; i < Todos.Items.size(); ++i) {
            if (Todos.Items[i].trimmed().compare(n.trimmed(), Qt::CaseInsensitive) == 0) {
                Todos.Items.removeAt(i);
                break;
            }
        }
    }
}

QString ConfiguracionColumnas::Vaciar() {
    clsDatos& d = Datos();
    d.Ejecutar(SentenciaBorrar(NombreConfig));
    // The errors are read from the active connection after the delete. Only the first one is shown
    // and returned; an empty text means success.
    const QList<ErrorDatos> errores = d.Conectado() ? d.ConexionActiva().Errors() : QList<ErrorDatos>();
    CargarLstConfig();
    if (errores.isEmpty()) return QString();
    const QString texto = errores.first().Descripcion;
    MostrarMensaje(texto, EstiloAceptar, QString());
    return texto;
}

void ConfiguracionColumnas::Agregar() {
    // Refuses when the current available item is blank. The moved item goes to the end of the
    // selection and becomes its current item.
    if (Todos.Items.isEmpty() || Todos.TextoActual().trimmed().isEmpty()) return;
    const int i = Todos.Actual;
    Seleccionado.Items << Todos.Items[i];
    QuitarItem(Todos, i);
    Seleccionado.Actual = int(Seleccionado.Items.size()) - 1;
}

void ConfiguracionColumnas::AgregarTodos() {
    // The available items are appended after the existing selection, and the cursor moves to the
    // first selected item.
    Seleccionado.Items << Todos.Items;
    Todos = {};
    if (!Seleccionado.Items.isEmpty()) Seleccionado.Actual = 0;
}

void ConfiguracionColumnas::Quitar() {
    // The removed item goes to the end of the available list and becomes current there, while the
    // selection cursor follows QuitarItem.
    if (Seleccionado.Items.isEmpty() || Seleccionado.TextoActual().trimmed().isEmpty()) return;
    const int i = Seleccionado.Actual;
    Todos.Items << Seleccionado.Items[i];
    Todos.Actual = int(Todos.Items.size()) - 1;
    QuitarItem(Seleccionado, i);
}

void ConfiguracionColumnas::QuitarTodos() {
    if (Seleccionado.Items.isEmpty()) return;
    Todos.Items << Seleccionado.Items;
    Seleccionado = {};
    Todos.Actual = int(Todos.Items.size()) - 1;
}

void ConfiguracionColumnas::Subir() {
    const int i = Seleccionado.Actual;
    // Does nothing when no item is current, when the first item is current, or when the index is
    // out of range.
    if (i <= 0 || i >= Seleccionado.Items.size()) return;
    Seleccionado.Items.move(i, i - 1);
    Seleccionado.Actual = i - 1;
}

void ConfiguracionColumnas::Bajar() {
    const int i = Seleccionado.Actual;
    // Does nothing when the last item is current or when the index is out of range.
    if (i < 0 || i >= Seleccionado.Items.size() - 1) return;
    Seleccionado.Items.move(i, i + 1);
    Seleccionado.Actual = i + 1;
}

}  // namespace lumbra
