/*
 * Builds the error texts that carry a file and line, and supplies the caseless comparison behind
 * keyword matching and the token spellings used in messages.
 */
#include "rctoken.h"

#include <algorithm>
#include <cctype>

namespace rc {

RcError::RcError(const SourceLocation& where, const std::string& message)
    : RcError(where.FileName(), where.line, message)
{}

RcError::RcError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message),
      m_file(file),
      m_line(line),
      m_message(message)
{}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // The casts matter because toupper is undefined for negative values, which bytes of UTF-8 text
    // are where char is signed.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

std::string ToUpperAscii(std::string_view s)
{
    std::string out(s);
    std::ranges::transform(out, out.begin(),
                           [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return out;
}

bool Token::IsKeyword(std::string_view keyword) const
{
    // The kind test keeps a string literal "BEGIN" from passing as the keyword.
    return kind == TokenKind::Identifier && EqualsNoCase(text, keyword);
}

std::string Token::Describe() const
{
    switch (kind) {
    case TokenKind::End: return "end of file";
    case TokenKind::String: return "string literal";
    default: return "'" + text + "'";
    }
}

} // namespace rc
