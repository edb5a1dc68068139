// Tokens of a resource script, their source locations and the error type
// every stage of the resource compiler throws.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rc {

struct SourceLocation {
    const std::string* file = nullptr; // owned by the preprocessor, stable while parsing
    int line = 0;

    std::string FileName() const { return file ? *file : std::string("<input>"); }
};

// "file:line: message"; Message() is the text without the location.
class RcError : public std::runtime_error {
public:
    RcError(const SourceLocation& where, const std::string& message);
    RcError(const std::string& file, int line, const std::string& message);

    const std::string& File() const { return m_file; }
    int Line() const { return m_line; }
    const std::string& Message() const { return m_message; }

private:
    std::string m_file;
    int m_line;
    std::string m_message;
};

enum class TokenKind { End, Identifier, Number, String, Punct };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;       // identifier, punctuator, number spelling or decoded string bytes
    std::int64_t value = 0; // numbers only
    SourceLocation where;
    std::string macro; // the macro whose expansion gave this token, if any

    bool IsPunct(std::string_view p) const { return kind == TokenKind::Punct && text == p; }
    // Resource-script keywords are case-insensitive.
    bool IsKeyword(std::string_view keyword) const;
    // Short description for messages: the spelling, or "end of file".
    std::string Describe() const;
};

// A stream of tokens with one token of look-ahead.
class TokenSource {
public:
    virtual ~TokenSource() = default;
    virtual const Token& Peek() = 0;
    virtual Token Next() = 0;
};

bool EqualsNoCase(std::string_view a, std::string_view b);
std::string ToUpperAscii(std::string_view s);

} // namespace rc
