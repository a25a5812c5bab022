// The lookup-definition file CONSULTAS.KVD and the column-width file
// CONSULTASLEN.KVD as the lookup list reads them.
//
// CONSULTAS.KVD: fixed records of 1202 bytes, single-byte Windows-1252 text,
// no header: Titulo (100), Tabla (100), Campos (500), Filtro (500), CR LF.
// Fields are left-aligned and filled with blanks; readers also accept fields
// filled with the characters of code 0 or 255. Record n starts at byte
// 1202 * (n - 1); a new record goes behind the last whole record.
//
// CONSULTASLEN.KVD: one text line per table, "TABLA","w1|w2|...|" CR LF.
//
// The Filtro field is an SQL condition that goes into the statements as it
// is, so the file is only believed when it is the program's own: a regular
// file owned by the user, not writable by anybody else, in a folder nobody
// else can write. The program keeps it in the user's private work folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace lumbra {

inline constexpr int LargoRegistroConsulta = 1202;
inline constexpr int LargoTituloConsulta = 100;
inline constexpr int LargoTablaConsulta = 100;
inline constexpr int LargoCamposConsulta = 500;
inline constexpr int LargoFiltroConsulta = 500;

// One spelling of each file name: the file system may tell letter case apart.
inline constexpr const char* NombreArchivoDefiniciones = "CONSULTAS.KVD";
inline constexpr const char* NombreArchivoAnchos = "CONSULTASLEN.KVD";
inline constexpr const char* NombreArchivoAnchosAux = "CONSULTASLEN.AUX";

// One record. Read records hold their fields exactly as stored (fill
// included); records to write are filled by CodificarRegistroConsulta.
struct DefinicionConsulta {
    QString Titulo;
    QString Tabla;
    QString Campos;
    QString Filtro;
};

// The 1202 bytes of a record: each field in Windows-1252, cut to its width
// and filled with blanks, then CR LF.
QByteArray CodificarRegistroConsulta(const DefinicionConsulta& d);
// The fields of 1202 bytes (a shorter buffer is read as far as it goes).
DefinicionConsulta DecodificarRegistroConsulta(const QByteArray& bytes);

// A field without its fill characters of code 0 and 255, trimmed.
QString SinRellenoConsulta(const QString& campo);

// Default place of the definitions file: the user's private work folder.
QString RutaDefinicionesConsulta();
// The width file beside a definitions file.
QString RutaAnchosConsulta(const QString& rutaDefiniciones);
QString RutaAnchosAuxConsulta(const QString& rutaDefiniciones);

// Whether a file exists at the path (a regular file).
bool ExisteArchivoConsulta(const QString& ruta);
// Whether the file is the program's own (see above); the reason when not.
bool ArchivoConsultaConfiable(const QString& ruta, QString* motivo = nullptr);

// Every whole record of the file, in order. An absent file, or one that is
// not the program's own (a warning is logged once), gives no records and
// *legible false.
std::vector<DefinicionConsulta> LeerDefinicionesConsulta(const QString& ruta, bool* legible = nullptr);

// The first record whose Tabla (without fill, trimmed) equals `tabla`
// (trimmed), ignoring letter case.
std::optional<DefinicionConsulta> BuscarDefinicionConsulta(const QString& ruta, const QString& tabla);

// Writes the record behind the last whole record of the file (over a
// partial record at its end), creating the file (mode 0600) when missing.
// False, with the reason, when it cannot be written.
bool AgregarDefinicionConsulta(const QString& ruta, const DefinicionConsulta& d, QString* error = nullptr);

// The widths text of a table in a width file ("" when none), and the same
// split into numbers (twips-like units of the lookup list).
QString AnchosConsulta(const QString& rutaAnchos, const QString& tabla);
std::vector<double> ListaAnchosConsulta(const QString& anchos);

// A line of the width file, split into its two fields; false when the line
// is not of that form.
bool PartirLineaAnchos(const QString& linea, QString& tabla, QString& anchos);
// The line for a table and its widths (without CR LF).
QString LineaAnchos(const QString& tabla, const QString& anchos);

}  // namespace lumbra
