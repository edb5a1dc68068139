#include "rcexpression.h"

#include <array>
#include <limits>
#include <string_view>

namespace rc {

namespace {

// Binary operators from the loosest to the tightest binding.
constexpr std::array<std::array<std::string_view, 4>, 10> kLevels = {{
    {"||"},
    {"&&"},
    {"|"},
    {"^"},
    {"&"},
    {"==", "!="},
    {"<", ">", "<=", ">="},
    {"<<", ">>"},
    {"+", "-"},
    {"*", "/", "%"},
}};

// Deep enough for any real script, shallow enough to keep the stack safe.
constexpr int kMaxNesting = 200;

class Evaluator {
public:
    Evaluator(TokenSource& tokens, const IdentifierValue& onIdentifier) : m_tokens(tokens), m_onIdentifier(onIdentifier)
    {}

    std::int64_t Binary(std::size_t level)
    {
        if (level == kLevels.size())
            return Unary();
        std::int64_t lhs = Binary(level + 1);
        for (;;) {
            const Token& next = m_tokens.Peek();
            if (next.kind != TokenKind::Punct)
                return lhs;
            std::string_view op;
            for (std::string_view candidate : kLevels[level])
                if (!candidate.empty() && next.text == candidate)
                    op = candidate;
            if (op.empty())
                return lhs;
            const Token opToken = m_tokens.Next();
            const std::int64_t rhs = Binary(level + 1);
            lhs = Apply(opToken, lhs, rhs);
        }
    }

private:
    std::int64_t Unary()
    {
        const Token& next = m_tokens.Peek();
        if (next.IsPunct("-") || next.IsPunct("+") || next.IsPunct("~") || next.IsPunct("!")) {
            const Token op = m_tokens.Next();
            Nest(op);
            const std::int64_t v = Unary();
            --m_nesting;
            if (op.text == "-")
                return static_cast<std::int64_t>(0u - static_cast<std::uint64_t>(v));
            if (op.text == "~")
                return ~v;
            if (op.text == "!")
                return v == 0;
            return v;
        }
        return Primary();
    }

    std::int64_t Primary()
    {
        Token token = m_tokens.Next();
        switch (token.kind) {
        case TokenKind::Number: return token.value;
        case TokenKind::Identifier: return m_onIdentifier(token);
        case TokenKind::Punct:
            if (token.text == "(") {
                Nest(token);
                const std::int64_t v = Binary(0);
                --m_nesting;
                const Token close = m_tokens.Next();
                if (!close.IsPunct(")"))
                    throw RcError(close.where, "expected ')' but found " + close.Describe());
                return v;
            }
            break;
        default: break;
        }
        throw RcError(token.where, "expected a number but found " + token.Describe());
    }

    void Nest(const Token& at)
    {
        if (++m_nesting > kMaxNesting)
            throw RcError(at.where, "expression nested too deeply");
    }

    static std::int64_t Apply(const Token& op, std::int64_t a, std::int64_t b)
    {
        // Wrap-around arithmetic, as the 32-bit tools this mirrors, without signed overflow.
        const auto ua = static_cast<std::uint64_t>(a);
        const auto ub = static_cast<std::uint64_t>(b);
        const std::string& o = op.text;
        if (o == "+")
            return static_cast<std::int64_t>(ua + ub);
        if (o == "-")
            return static_cast<std::int64_t>(ua - ub);
        if (o == "*")
            return static_cast<std::int64_t>(ua * ub);
        if (o == "/" || o == "%") {
            if (b == 0)
                throw RcError(op.where, "division by zero");
            if (a == std::numeric_limits<std::int64_t>::min() && b == -1)
                return o == "/" ? a : 0;
            return o == "/" ? a / b : a % b;
        }
        if (o == "<<")
            return static_cast<std::int64_t>(ua << (ub & 63));
        if (o == ">>")
            return a >> (ub & 63);
        if (o == "|")
            return a | b;
        if (o == "^")
            return a ^ b;
        if (o == "&")
            return a & b;
        if (o == "==")
            return a == b;
        if (o == "!=")
            return a != b;
        if (o == "<")
            return a < b;
        if (o == ">")
            return a > b;
        if (o == "<=")
            return a <= b;
        if (o == ">=")
            return a >= b;
        if (o == "&&")
            return a && b;
        return a || b; // "||"
    }

    TokenSource& m_tokens;
    const IdentifierValue& m_onIdentifier;
    int m_nesting = 0;
};

} // namespace

std::int64_t EvaluateExpression(TokenSource& tokens, const IdentifierValue& onIdentifier)
{
    Evaluator evaluator(tokens, onIdentifier);
    return evaluator.Binary(0);
}

TokenVector::TokenVector(std::vector<Token> tokens, SourceLocation end) : m_tokens(std::move(tokens))
{
    m_end.where = end;
}

const Token& TokenVector::Peek()
{
    return m_next < m_tokens.size() ? m_tokens[m_next] : m_end;
}

Token TokenVector::Next()
{
    return m_next < m_tokens.size() ? m_tokens[m_next++] : m_end;
}

} // namespace rc
