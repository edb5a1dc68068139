/*
 * Turns the token stream of the preprocessor into calls of statement handlers, which add compiled
 * items to the ResourceImage. ParseFile and ParseText push a source and then run ParseStatements
 * until the End token. That loop looks for a keyword statement first, then for a resource name or
 * id followed by a resource keyword. Handlers pull tokens from the same parser with its one-token
 * lookahead, so a handler must stop right after its own statement. Errors leave as RcError through
 * Fail, and items added before that are not removed here.
 */
#include "rcparser.h"

#include "rcexpression.h"
#include "rcstatements.h"

#include <array>

namespace rc {

namespace {

constexpr std::array<std::string_view, 9> kMemoryFlags = {
    "DISCARDABLE", "PRELOAD", "LOADONCALL", "MOVEABLE", "FIXED", "PURE", "IMPURE", "SHARED", "NONSHARED",
};

constexpr std::int64_t kMaxResourceId = 0xFFFF;

} // namespace

RcParser::RcParser(ResourceImage& image) : m_image(image)
{
    RegisterStandardStatements(*this);
}

// Keywords are stored in upper case and looked up the same way, which makes them case-insensitive
// in scripts. Registering a keyword again replaces its handler.
void RcParser::RegisterStatement(const std::string& keyword, StatementHandler handler)
{
    m_statements[ToUpperAscii(keyword)] = std::move(handler);
}

void RcParser::RegisterResourceStatement(const std::string& keyword, ResourceHandler handler)
{
    m_resourceStatements[ToUpperAscii(keyword)] = std::move(handler);
}

void RcParser::ParseFile(const std::filesystem::path& path)
{
    m_pp.PushFile(path);
    ParseStatements();
}

void RcParser::ParseText(std::string text, const std::string& name)
{
    m_pp.PushText(std::move(text), name);
    ParseStatements();
}

void RcParser::Fail(const Token& at, const std::string& message)
{
    throw RcError(at.where, message);
}

void RcParser::ParseStatements()
{
    for (;;) {
        const Token& first = Peek();
        if (first.kind == TokenKind::End)
            return;
        if (first.kind == TokenKind::Identifier) {
            // Next empties the lookahead that first refers to, so from here on only this copy may
            // be used.
            const Token keyword = Next();
            if (const auto it = m_statements.find(ToUpperAscii(keyword.text)); it != m_statements.end()) {
                it->second(*this, keyword);
                continue;
            }
            // An identifier that is no #define'd symbol names a resource by text.
            if (!DispatchResource(ResourceName{0, keyword.text}))
                Fail(keyword, "unknown statement '" + keyword.text + "'");
            continue;
        }
        // A minus sign is let through so that a negative id gets the range message and not
        // "unexpected". An id may be an expression: "(100+1) MENU" defines id 101.
        if (first.kind == TokenKind::Number || first.IsPunct("(") || first.IsPunct("-")) {
            // Copied because ParseExpression consumes the token behind first, and the error still
            // has to point at it.
            const Token start = first;
            const std::int64_t id = ParseExpression();
            if (id < 0 || id > kMaxResourceId)
                Fail(start, "resource id " + std::to_string(id) + " is out of range 0..65535");
            if (DispatchResource(ResourceName{static_cast<std::uint32_t>(id), {}}))
                continue;
            const Token& kind = Peek();
            if (kind.kind == TokenKind::Identifier)
                Fail(kind, "unknown statement '" + kind.text + "'");
            Fail(kind, "expected a resource statement after resource id " + std::to_string(id) + " but found " +
                           kind.Describe());
        }
        Fail(first, "unexpected " + first.Describe());
    }
}

// Consumes the keyword only when a handler exists. On false the token is still the next one, so
// the caller can name it in its message.
bool RcParser::DispatchResource(const ResourceName& name)
{
    const Token& next = Peek();
    if (next.kind != TokenKind::Identifier)
        return false;
    const auto it = m_resourceStatements.find(ToUpperAscii(next.text));
    if (it == m_resourceStatements.end())
        return false;
    const Token keyword = Next();
    it->second(*this, name, keyword);
    return true;
}

bool RcParser::AcceptKeyword(std::string_view keyword)
{
    if (!Peek().IsKeyword(keyword))
        return false;
    Next();
    return true;
}

bool RcParser::AcceptPunct(std::string_view punct)
{
    if (!Peek().IsPunct(punct))
        return false;
    Next();
    return true;
}

void RcParser::ExpectBlockBegin(const Token& statement)
{
    if (AcceptKeyword("BEGIN") || AcceptPunct("{"))
        return;
    Fail(Peek(), "expected BEGIN or '{' after " + statement.text + " but found " + Peek().Describe());
}

// Handlers loop until this returns true, so the end of input must throw here, or a block without
// END might never finish. The error points at the statement that opened the block.
bool RcParser::AcceptBlockEnd(const Token& statement)
{
    if (Peek().kind == TokenKind::End)
        Fail(statement, "end of file inside this " + statement.text + " block (missing END)");
    return AcceptKeyword("END") || AcceptPunct("}");
}

std::int64_t RcParser::ParseExpression()
{
    // The callback receives names that are still identifiers after macro expansion. It throws in
    // both cases; END and BEGIN get their own message because there a number was left out, not a
    // symbol undefined.
    return EvaluateExpression(m_pp, [](const Token& name) -> std::int64_t {
        if (name.IsKeyword("END") || name.IsKeyword("BEGIN"))
            Fail(name, "expected a number but found " + name.Describe());
        Fail(name, "undefined symbol '" + name.text + "'");
    });
}

std::string RcParser::ParseString()
{
    if (Peek().kind != TokenKind::String)
        Fail(Peek(), "expected a string but found " + Peek().Describe());
    std::string text;
    // "Save" " as" becomes "Save as". An empty literal is accepted and adds nothing.
    while (Peek().kind == TokenKind::String)
        text += Next().text;
    return text;
}

void RcParser::ParseLanguageArguments()
{
    // LANG_* and SUBLANG_* come from platform headers the scripts need not include.
    const auto lenient = [](const Token&) { return std::int64_t{0}; };
    // Both values are dropped; the arguments are evaluated just to move past them.
    EvaluateExpression(m_pp, lenient);
    if (!AcceptPunct(","))
        Fail(Peek(), "expected ',' between the LANGUAGE arguments but found " + Peek().Describe());
    EvaluateExpression(m_pp, lenient);
}

bool RcParser::AcceptCommonOption()
{
    const Token& next = Peek();
    if (next.kind != TokenKind::Identifier)
        return false;
    for (std::string_view flag : kMemoryFlags) {
        // Next invalidates the reference next, so the function returns at once after a match.
        if (next.IsKeyword(flag)) {
            Next();
            return true;
        }
    }
    if (AcceptKeyword("LANGUAGE")) {
        ParseLanguageArguments();
        return true;
    }
    // The number is parsed and dropped, but an undefined name in it is still an error.
    if (AcceptKeyword("VERSION") || AcceptKeyword("CHARACTERISTICS")) {
        ParseExpression();
        return true;
    }
    return false;
}

} // namespace rc
