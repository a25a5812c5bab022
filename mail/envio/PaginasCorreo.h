// Small pieces around a mail: the footer page, the style sheet of the
// difference-control pages, colour numbers as HTML colours and URL texts as
// file names.
#pragma once

#include <QString>

namespace lumbra {

// The private work folder of the mail files (footer page, temporary pages,
// send folders), ending in "/"; raises ErrorLibreria when it cannot be made.
QString CarpetaPrivadaCorreo();

// Writes PiePag.htm (the company name) into the work folder and puts its
// path into `Ruta`. Errors go to RegistraError (4 retry, 5 go on, else
// return leaving `Ruta` as it was).
void GeneraPiePagina(QString& Ruta);

// Path of the last style sheet written by EscribirEstiloCtrlDiff.
extern QString RutaEstiloCorreo;

// Writes Style_CtrlDIFF.css into `Carpeta`, with one rule per classification
// of TA_CLASIFICACIONES that has a colour. File and database errors reach
// the caller (ErrorLibreria).
void EscribirEstiloCtrlDiff(const QString& Carpeta);

// "#RRGGBB" of a colour number as Windows stores it (red in the low byte):
// 255 gives "#FF0000". A text that is not a whole number counts as 0.
QString ColorHTML(const QString& Color);

// Decodes the percent escapes of a URL text (one byte each, Windows-1252),
// "/" becoming "\"; `Value` receives that text, the result has its blanks
// as "_". With Force, "+" counts as a blank. A "%" without two hexadecimal
// digits after it stays as it is.
QString GetStringFile(QString& Value, bool Force = false);

// The decoded last part of a URL (GetStringFile with Force); an invalid
// QString (empty value) when the URL holds no "/".
QString NombreArchivoDesdeURL(const QString& URL);

}  // namespace lumbra
