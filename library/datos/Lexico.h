// Tokens of SQL Server text, shared by the translator and the script splitter
// of the data layer. Not part of the public interface.
#pragma once

#include <QString>
#include <vector>

namespace lumbra::sqltexto {

enum class Tipo {
    Espacio,     // blanks, tabs and line ends
    Comentario,  // -- ... or /* ... */
    Texto,       // 'string literal' (with its apostrophes, N prefix dropped)
    Ident,       // word: identifier, keyword, @variable, @@function, #temp
    Citado,      // "quoted identifier" (text without the quotes)
    Corchete,    // [bracketed identifier] (text without the brackets)
    Numero,
    Simbolo,  // operator or punctuation
    Crudo     // generated text, emitted as it is
};

struct Token {
    Tipo tipo;
    QString texto;
    bool nacional = false;    // N'...' literal
    int inicio = 0, fin = 0;  // span in the source text (0, 0 for generated tokens)
    // Rewriting marks of the translator: a removed token, and text emitted
    // right before and right after it.
    bool borrado = false;
    QString antes, despues;
};

std::vector<Token> Tokenizar(const QString& sql);

// The literal's value (apostrophes removed, doubled ones undone).
QString ValorTexto(const Token& t);

bool EsPalabra(const Token& t, const char* palabra);  // Ident equal, ignoring case
bool EsSimbolo(const Token& t, const char* s);

// Whether a token counts in reading a statement: not blanks, not a comment,
// not removed by the translator.
inline bool Significativo(const Token& t) {
    return !t.borrado && t.tipo != Tipo::Espacio && t.tipo != Tipo::Comentario;
}
// The first token that counts after tk[i] and before tk[limite]; limite when
// there is none.
inline int SiguienteSignificativo(const std::vector<Token>& tk, int i, int limite) {
    for (int j = i + 1; j < limite; ++j)
        if (Significativo(tk[size_t(j)])) return j;
    return limite;
}
// The last token that counts before tk[i]; -1 when there is none.
inline int AnteriorSignificativo(const std::vector<Token>& tk, int i) {
    for (int j = i - 1; j >= 0; --j)
        if (Significativo(tk[size_t(j)])) return j;
    return -1;
}

// Whether a statement is a query (its first word, past blanks, comments and
// opening parentheses, is SELECT or WITH): one that can be counted apart and
// run again without doing anything. A procedure call (EXEC) is not.
bool EsConsulta(const QString& sentencia);

// Splits a script into statements: at ";" outside literals and brackets, and
// at line ends where the next line begins a new statement.
std::vector<QString> DividirSentencias(const QString& script);

}  // namespace lumbra::sqltexto
