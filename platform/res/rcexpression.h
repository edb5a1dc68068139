// Integer constant expressions of resource scripts and #if lines: C operators
// and precedence on 64-bit values, parentheses, decimal and hex numbers.
#pragma once

#include "rctoken.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace rc {

// Value of an identifier that is left after macro expansion (or an RcError).
using IdentifierValue = std::function<std::int64_t(const Token&)>;

// Reads one expression from tokens, stopping before the first token that
// cannot continue it.
std::int64_t EvaluateExpression(TokenSource& tokens, const IdentifierValue& onIdentifier);

// A token source over a fixed list, e.g. the tokens of one directive line.
class TokenVector : public TokenSource {
public:
    // end is where the End token reports itself (the line of the directive).
    TokenVector(std::vector<Token> tokens, SourceLocation end);
    const Token& Peek() override;
    Token Next() override;

private:
    std::vector<Token> m_tokens;
    std::size_t m_next = 0;
    Token m_end;
};

} // namespace rc
