// The report object as the printing routines drive it: report file, sort
// items, record selection, formulas, subreports, destination and printer.
//
// No report engine runs on this platform yet. The object keeps everything it
// is asked in order (Impresiones, Llamadas) and hands each print to the engine
// installed with EstablecerMotor; without one a print is only recorded. The
// destination, printer and option properties stay as the last caller left
// them, so every routine sets what it needs before it prints.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace lumbra::reporte {

// One print as it was asked for.
struct Impresion {
    QString Archivo;
    QStringList Orden;
    QString Seleccion;
    QString Conexion;                                   // connection text (holds the password: never log it)
    std::array<std::optional<QString>, 5> Formulas;     // an omitted formula is std::nullopt
    std::array<QString, 3> Subreportes;
    QStringList FormulasAsignadas;                      // the list of the last AsignarFormulas
    int Destino = 0;
    QString Driver, Impresora, Puerto;
    bool OpcionImpresion = false;
};

class clsReporte {
public:
    // Destination codes. 0 is "no destination given": the engine shows it on
    // the screen, as the preview is the harmless choice.
    int DestinoPantalla = 1;
    int DestinoImpresora = 2;
    int DestinoMail = 3;
    int DestinoArchivo = 4;

    int Destino = 0;
    bool OpcionImpresion = false;

    void AsignarFormulas(const QStringList& formulas, int desde = 0);
    void DriverImpresora(const QString& driver);
    void NombreImpresora(const QString& nombre);
    void PuertoImpresora(const QString& puerto);
    QString Driver() const { return driver_; }
    QString Impresora() const { return impresora_; }
    QString Puerto() const { return puerto_; }

    // Prints the report file once to the current destination and printer.
    // A failure of the engine raises ErrorLibreria.
    void Imprimir(const QString& archivo, const QStringList& orden, const QString& seleccion,
                  const QString& conexion, const std::array<std::optional<QString>, 5>& formulas = {},
                  const std::array<QString, 3>& subreportes = {});
    // Ends the print job; `espera` is the seconds the engine may wait.
    void Finalizar(int espera);

    // The engine: receives each print; may raise ErrorLibreria.
    using Motor = std::function<void(const Impresion&)>;
    void EstablecerMotor(Motor m) { motor_ = std::move(m); }
    bool TieneMotor() const { return static_cast<bool>(motor_); }

    // What was asked, in order (tests and diagnostics).
    std::vector<Impresion> Impresiones;
    // Every member called, one text each: "AsignarFormulas",
    // "DriverImpresora(x)", "NombreImpresora(x)", "PuertoImpresora(x)",
    // "Imprimir(file)", "Finalizar(n)".
    QStringList Llamadas;
    // Forgets the record and puts every property back to its start value.
    void Reiniciar();

    // A named property of the report that the engine reads at the next print
    // (names compared ignoring case): "PrintFileName", the file a print to
    // DestinoArchivo writes, and "PrintFileType", its format code (22 HTML,
    // 15 RTF, 25 XLS, 31 PDF, 7 the engine's own report file). It stays set
    // for later prints, like the destination.
    void AsignarPropiedad(const QString& nombre, const QVariant& valor);
    QVariant Propiedad(const QString& nombre) const;

private:
    QMap<QString, QVariant> propiedades_;
    QStringList formulas_;
    QString driver_, impresora_, puerto_;
    Motor motor_;
};

// The process's one instance.
clsReporte& Reporte();

}  // namespace lumbra::reporte
