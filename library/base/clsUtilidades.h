// Text, number and date helpers of the component library, one object for the
// process (Utilidades()). The rules of numbers and dates live in Regional.h;
// these members are the library's own entry points to them.
#pragma once

#include "library/base/Moneda.h"
#include "library/base/Regional.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

namespace lumbra {

class clsUtilidades {
public:
    // A field's value with a database Null turned into an empty text (which
    // reads as "" and as false). Takes a QVariant or anything with Value(),
    // such as a recordset's Campo.
    QVariant ValorCampo(const QVariant& valor) const;
    template <class CampoT>
    requires requires(const CampoT& c) {
        { c.Value() } -> std::convertible_to<QVariant>;
    }
    QVariant ValorCampo(const CampoT& campo) const { return ValorCampo(QVariant(campo.Value())); }
    // The text of a field: ValorCampo through the standard conversion of
    // TextoValor (regional decimal separator, general date form; Null "").
    QString TextoCampo(const QVariant& valor) const { return TextoValor(ValorCampo(valor)); }
    template <class CampoT>
    requires requires(const CampoT& c) {
        { c.Value() } -> std::convertible_to<QVariant>;
    }
    QString TextoCampo(const CampoT& campo) const { return TextoValor(ValorCampo(campo)); }

    // The amount in a text, read in the regional settings; "" or no number
    // gives 0 (rules in Regional.h, ValorMoneda).
    Moneda ValorMoneda(const QString& texto) const { return lumbra::ValorMoneda(texto); }
    Moneda ValorMoneda(const QVariant& valor) const { return lumbra::ValorMoneda(valor); }
    // The whole number in a text ("12AB" -> 12, "" -> 0).
    long long ValorEntero(const QString& texto) const { return ValorEnteroTexto(texto); }

    // A code right-aligned in a width, blanks on the left, as the key columns
    // store it: FormatoCodigo("1", 4) -> "   1", FormatoCodigo("OT", 4) ->
    // "  OT". The text is not trimmed; a text as long as the width or longer
    // is returned unchanged (never cut); an empty text gives "".
    QString FormatoCodigo(const QString& codigo, int ancho) const;

    // A folder path ending in one "/" (added only when missing; a trailing
    // "\" is turned into "/"). An empty text stays empty.
    QString ConBarra(const QString& ruta) const;

    // Every occurrence of caracter removed, or replaced by reemplazo when one
    // is given. caracter may be longer than one character.
    QString QuitarCaracter(const QString& texto, const QString& caracter, const QString& reemplazo = QString()) const;
    // Replace every occurrence, comparing exactly.
    QString Reemplazar(const QString& texto, const QString& buscar, const QString& reemplazo) const;
    // Replace every occurrence, ignoring letter case.
    QString ReemplazarTexto(const QString& texto, const QString& buscar, const QString& reemplazo) const;
    // Every NUL character removed (fixed-length fields padded with NULs).
    QString QuitarNulos(const QString& texto) const;

    // A complete date literal for SQL text, apostrophes included:
    // "'01/12/2026'" for a date at midnight, "'01/12/2026 13:05:00'" with a
    // time. Accepts its own output (so applying it twice gives the same
    // literal), any text LeerFecha reads, and date values. A text that is not
    // a date is returned unchanged.
    QString TextoFecha(const QString& texto) const;
    QString TextoFecha(const QDateTime& fecha) const;
    QString TextoFecha(const QDate& fecha) const;

    // A text fit to stand between apostrophes in a statement: apostrophes
    // doubled, NULs and control characters other than tab removed; "" when
    // nothing printable is left (blanks only).
    QString TextoSQL(const QString& texto) const;

    // Whether valor equals one of the texts, ignoring letter case.
    bool EnLista(const QString& valor, std::initializer_list<QString> lista) const;
    bool EnLista(const QString& valor, const QStringList& lista) const;
    template <class... T>
    requires(sizeof...(T) > 0 && (std::convertible_to<const T&, QString> &&
                                  ...)) bool EnLista(const QString& valor, const T&... lista) const {
        return EnLista(valor, std::initializer_list<QString>{QString(lista)...});
    }

    // Left-aligned in exactly ancho characters: cut when longer, blanks on
    // the right when shorter.
    QString AlinearIzquierda(const QString& texto, int ancho) const;
    // Right-aligned in exactly ancho characters: blanks on the left when
    // shorter; a longer text is cut to its first ancho characters.
    QString AlinearDerecha(const QString& texto, int ancho) const;

    // Empty after trimming (a Null value is empty too).
    bool EsVacio(const QString& texto) const;
    bool EsVacio(const QVariant& valor) const;
    // IsNumeric-like (Regional.h, EsNumerico).
    bool EsNumerico(const QString& texto) const { return lumbra::EsNumerico(texto); }
    // IsDate-like.
    bool EsFecha(const QString& texto) const { return lumbra::EsFecha(texto); }
    // Number of words: runs of characters between blanks (spaces, tabs, CR, LF).
    int CantidadPalabras(const QString& texto) const;

    // Reversible encoding of INI values (user and password of the connection
    // fallback). This is an obfuscation, not security: it keeps the values
    // from being read at a glance, nothing more; anybody with this code can
    // reverse it. Form: "~" followed by hexadecimal digits. Descifrar of a text
    // that is not in that form returns it unchanged (a value typed by hand).
    QString Cifrar(const QString& texto) const;
    QString Descifrar(const QString& texto) const;
};

// The process's one instance.
clsUtilidades& Utilidades();

}  // namespace lumbra
