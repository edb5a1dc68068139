// Splits the text of one resource script or header into tokens, skipping
// comments and tracking line numbers. Directive lines ("#define ...") are
// left to the preprocessor, which asks for their rest as tokens or raw text.
#pragma once

#include "rctoken.h"

#include <string>
#include <vector>

namespace rc {

class RcLexer {
public:
    // file names the text in messages and must outlive the lexer.
    RcLexer(std::string text, const std::string* file);

    // Skips white space, line ends and comments.
    void SkipBlank();
    bool AtEnd() const { return m_pos >= m_text.size(); }
    // True when the next character is a '#' that starts its line.
    bool AtDirective() const;
    // Reads the next token; throws RcError on malformed input. Gives an End
    // token at a line end, so call SkipBlank first to cross lines.
    Token Next();
    // The next token of the current line (End at the line end).
    Token NextOnLine();
    // The next character, e.g. to tell "#define F(x)" from "#define F (x)".
    char PeekChar() const { return Peek(); }
    // Tokens up to the end of the current line (backslash-newline continues it).
    std::vector<Token> RestOfLine();
    // The raw text up to the end of the line, comments removed, trimmed.
    std::string RawRestOfLine();
    // Skips to the next line without judging its contents (inactive or header text).
    void SkipLine();

    SourceLocation Where() const { return {m_file, m_line}; }

private:
    char Peek(std::size_t ahead = 0) const;
    void Advance();
    bool SkipComment(); // true when a comment was skipped
    void SkipInlineSpace();
    Token LexString(bool wide);
    Token LexNumber();
    void DecodeEscape(std::string& out, bool wide);

    std::string m_text;
    const std::string* m_file;
    std::size_t m_pos = 0;
    int m_line = 1;
    bool m_tokenOnLine = false; // a token was read since the last line end
};

} // namespace rc
