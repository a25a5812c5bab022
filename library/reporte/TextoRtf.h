// The text of a rich-text (RTF) cell, as a form prints it. The print rows
// write a task's description with its additional text as a small rich-text
// document ("{\rtf1\ansi\deff0 Description" CR LF " Additional text}"), and
// other programs of the suite store such documents too: the forms print what
// they say, not their source.
#pragma once

#include <QString>

namespace lumbra::reporte {

// Whether a cell's text is a rich-text document: it begins, after blanks,
// with "{\rtf".
bool EsTextoRtf(const QString& texto);

// The plain text of a rich-text document:
// - "\par" and "\line" end a line, and so does a CR LF (or a lone CR or LF)
//   inside the text, the way the print rows separate a description from its
//   additional text; the one blank the rows put after that CR LF is not
//   text, and a CR LF right after "\par" or "\line" (a writer's own line
//   end) adds no second break;
// - a group that opens with "\rtf" inside the document is a document of its
//   own (an additional text as a rich-text box wrote it): its text is read
//   the same way, but a CR LF inside it is its writer's line end, not text;
// - "\{", "\}" and "\\" are the characters; "\'hh" is the Windows-1252
//   character of that byte; "\uN" the Unicode character N (its "\ucN"
//   fallback characters skipped); "\~" a no-break space; "\tab" a blank;
// - every other control word and symbol is dropped, and so is every group
//   that is not text: one opened by "\*" and the header groups (font,
//   colour and style tables, document information, pictures and the like);
// - the text ends where the document's outer group closes; blanks and line
//   breaks at its two ends are removed.
// A text that is not a rich-text document comes back unchanged.
QString TextoDeRtf(const QString& rtf);

}  // namespace lumbra::reporte
