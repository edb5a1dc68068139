#include "rclexer.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace rc {

namespace {

bool IsIdentStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Two-character operators of #if expressions; single characters are below.
constexpr std::array<std::string_view, 8> kPairs = {"<<", ">>", "<=", ">=", "==", "!=", "&&", "||"};
constexpr std::string_view kSingles = ",{}()+-*/%|&^~!<>=#";

} // namespace

RcLexer::RcLexer(std::string text, const std::string* file) : m_text(std::move(text)), m_file(file)
{
    if (m_text.starts_with("\xEF\xBB\xBF"))
        m_pos = 3; // UTF-8 byte order mark
}

char RcLexer::Peek(std::size_t ahead) const
{
    return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : '\0';
}

void RcLexer::Advance()
{
    if (m_pos >= m_text.size())
        return;
    if (m_text[m_pos] == '\n') {
        ++m_line;
        m_tokenOnLine = false;
    }
    ++m_pos;
}

bool RcLexer::SkipComment()
{
    if (Peek() != '/')
        return false;
    if (Peek(1) == '/') {
        while (!AtEnd() && Peek() != '\n')
            Advance();
        return true;
    }
    if (Peek(1) == '*') {
        const SourceLocation start = Where();
        Advance();
        Advance();
        while (!(Peek() == '*' && Peek(1) == '/')) {
            if (AtEnd())
                throw RcError(start, "unterminated comment");
            Advance();
        }
        Advance();
        Advance();
        return true;
    }
    return false;
}

void RcLexer::SkipBlank()
{
    while (!AtEnd()) {
        const char c = Peek();
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v')
            Advance();
        else if (!SkipComment())
            break;
    }
}

void RcLexer::SkipInlineSpace()
{
    while (!AtEnd()) {
        const char c = Peek();
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            Advance();
        } else if (c == '\\' && (Peek(1) == '\n' || (Peek(1) == '\r' && Peek(2) == '\n'))) {
            // Line continuation: the directive goes on; keep the "first on line" state.
            while (Peek() != '\n')
                Advance();
            ++m_pos;
            ++m_line;
        } else if (!SkipComment()) {
            break;
        }
    }
}

bool RcLexer::AtDirective() const
{
    return !AtEnd() && Peek() == '#' && !m_tokenOnLine;
}

Token RcLexer::NextOnLine()
{
    SkipInlineSpace();
    return Next();
}

std::vector<Token> RcLexer::RestOfLine()
{
    std::vector<Token> tokens;
    for (Token token = NextOnLine(); token.kind != TokenKind::End; token = NextOnLine())
        tokens.push_back(std::move(token));
    return tokens;
}

std::string RcLexer::RawRestOfLine()
{
    std::string raw;
    bool quoted = false;
    while (!AtEnd() && Peek() != '\n') {
        const char c = Peek();
        if (!quoted && (c == '/' && (Peek(1) == '/' || Peek(1) == '*'))) {
            SkipComment();
            raw += ' ';
            continue;
        }
        if (c == '\\' && (Peek(1) == '\n' || (Peek(1) == '\r' && Peek(2) == '\n'))) {
            SkipInlineSpace();
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        raw += c;
        Advance();
    }
    const auto first = raw.find_first_not_of(" \t\r\f\v");
    if (first == std::string::npos)
        return {};
    const auto last = raw.find_last_not_of(" \t\r\f\v");
    return raw.substr(first, last - first + 1);
}

void RcLexer::SkipLine()
{
    while (!AtEnd() && Peek() != '\n') {
        const char c = Peek();
        if (SkipComment())
            continue;
        if (c == '\\' && (Peek(1) == '\n' || (Peek(1) == '\r' && Peek(2) == '\n'))) {
            while (Peek() != '\n')
                Advance();
            ++m_pos;
            ++m_line;
            continue;
        }
        if (c == '"' || c == '\'') {
            // Skip a quoted run leniently: this text is never interpreted.
            Advance();
            while (!AtEnd() && Peek() != '\n' && Peek() != c) {
                if (Peek() == '\\' && Peek(1) != '\n')
                    Advance();
                Advance();
            }
            if (Peek() == c)
                Advance();
            continue;
        }
        Advance();
    }
    Advance(); // the line end
}

Token RcLexer::Next()
{
    Token token;
    token.where = Where();
    if (AtEnd() || Peek() == '\n')
        return token;
    m_tokenOnLine = true;
    const char c = Peek();
    if ((c == 'L' || c == 'l') && Peek(1) == '"') {
        Advance();
        return LexString(true);
    }
    if (c == '"')
        return LexString(false);
    if (std::isdigit(static_cast<unsigned char>(c)))
        return LexNumber();
    if (IsIdentStart(c)) {
        const std::size_t start = m_pos;
        while (IsIdentChar(Peek()))
            Advance();
        token.kind = TokenKind::Identifier;
        token.text = m_text.substr(start, m_pos - start);
        return token;
    }
    token.kind = TokenKind::Punct;
    for (std::string_view pair : kPairs) {
        if (c == pair[0] && Peek(1) == pair[1]) {
            token.text = pair;
            Advance();
            Advance();
            return token;
        }
    }
    if (kSingles.find(c) != std::string_view::npos) {
        token.text = std::string(1, c);
        Advance();
        return token;
    }
    char shown[16];
    if (std::isprint(static_cast<unsigned char>(c)))
        std::snprintf(shown, sizeof shown, "'%c'", c);
    else
        std::snprintf(shown, sizeof shown, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
    throw RcError(token.where, std::string("unexpected character ") + shown);
}

Token RcLexer::LexNumber()
{
    Token token;
    token.kind = TokenKind::Number;
    token.where = Where();
    const std::size_t start = m_pos;
    while (IsIdentChar(Peek()))
        Advance();
    token.text = m_text.substr(start, m_pos - start);

    std::string_view digits = token.text;
    while (!digits.empty() &&
           (digits.back() == 'L' || digits.back() == 'l' || digits.back() == 'U' || digits.back() == 'u'))
        digits.remove_suffix(1); // integer suffixes carry no meaning here
    int base = 10;
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    if (digits.empty())
        throw RcError(token.where, "malformed number '" + token.text + "'");
    std::uint64_t value = 0;
    for (char d : digits) {
        const int v = HexDigit(d);
        if (v < 0 || v >= base)
            throw RcError(token.where, "malformed number '" + token.text + "'");
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(v);
        if (value > 0xFFFFFFFFu)
            throw RcError(token.where, "number '" + token.text + "' does not fit in 32 bits");
    }
    token.value = static_cast<std::int64_t>(value);
    return token;
}

Token RcLexer::LexString(bool wide)
{
    Token token;
    token.kind = TokenKind::String;
    token.where = Where();
    Advance(); // opening quote
    for (;;) {
        const char c = Peek();
        if (AtEnd() || c == '\n' || (c == '\r' && Peek(1) == '\n'))
            throw RcError(token.where, "unterminated string literal");
        if (c == '"') {
            Advance();
            if (Peek() != '"')
                break;
            token.text += '"'; // "" stands for one quote
            Advance();
        } else if (c == '\\') {
            DecodeEscape(token.text, wide);
        } else {
            token.text += c;
            Advance();
        }
    }
    return token;
}

void RcLexer::DecodeEscape(std::string& out, bool wide)
{
    const SourceLocation where = Where();
    Advance(); // backslash
    const char c = Peek();
    switch (c) {
    case 'n':
        out += '\n';
        Advance();
        return;
    case 't':
        out += '\t';
        Advance();
        return;
    case 'r':
        out += '\r';
        Advance();
        return;
    case 'a':
        out += '\a';
        Advance();
        return;
    case '\\':
        out += '\\';
        Advance();
        return;
    case '"':
        out += '"';
        Advance();
        return;
    default: break;
    }
    if (c >= '0' && c <= '7') {
        std::uint32_t value = 0;
        for (int i = 0; i < 3 && Peek() >= '0' && Peek() <= '7'; ++i) {
            value = value * 8 + static_cast<std::uint32_t>(Peek() - '0');
            Advance();
        }
        if (wide)
            AppendUtf8(out, value);
        else
            out += static_cast<char>(value & 0xFF);
        return;
    }
    if (c == 'x' || c == 'X') {
        Advance();
        std::uint32_t value = 0;
        int count = 0;
        for (; count < (wide ? 4 : 2) && HexDigit(Peek()) >= 0; ++count) {
            value = value * 16 + static_cast<std::uint32_t>(HexDigit(Peek()));
            Advance();
        }
        if (count == 0)
            throw RcError(where, "\\x used with no following hex digits");
        if (wide) {
            if (value >= 0xD800 && value <= 0xDFFF)
                throw RcError(where, "\\x escape names a lone UTF-16 surrogate");
            AppendUtf8(out, value);
        } else {
            out += static_cast<char>(value);
        }
        return;
    }
    if (AtEnd() || c == '\n')
        return; // the caller reports the unterminated string
    // Unknown escapes are kept as written.
    out += '\\';
    out += c;
    Advance();
}

} // namespace rc
