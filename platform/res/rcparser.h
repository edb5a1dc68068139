// Parser of resource scripts. Statements are dispatched by keyword to
// handlers, so that each kind of statement (STRINGTABLE now; dialogs, menus
// and accelerators later) lives in its own file and registers itself in
// RegisterStandardStatements (rcstatements.h). Handlers read tokens through
// the helpers below and add what they compile to the ResourceImage.
#pragma once

#include "rcpreprocessor.h"
#include "resimage.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace rc {

// The name in front of a resource statement: a number, or a name when the
// identifier is not #define'd.
struct ResourceName {
    std::uint32_t id = 0;
    std::string name;
    bool IsNamed() const { return !name.empty(); }
};

class RcParser {
public:
    // Called with the statement's keyword already read.
    using StatementHandler = std::function<void(RcParser&, const Token& keyword)>;
    using ResourceHandler = std::function<void(RcParser&, const ResourceName& name, const Token& keyword)>;

    // The parser adds to image; the standard statements are registered.
    explicit RcParser(ResourceImage& image);

    // A statement that starts with a keyword, e.g. STRINGTABLE or LANGUAGE.
    void RegisterStatement(const std::string& keyword, StatementHandler handler);
    // A "name KEYWORD ..." resource statement, e.g. DIALOG or MENU.
    void RegisterResourceStatement(const std::string& keyword, ResourceHandler handler);

    RcPreprocessor& Preprocessor() { return m_pp; }
    ResourceImage& Image() { return m_image; }

    // Parses a whole script; throws RcError ("file:line: message").
    void ParseFile(const std::filesystem::path& path);
    // Same for text in memory; name appears in messages and anchors includes.
    void ParseText(std::string text, const std::string& name);

    // Token helpers for statement handlers.
    const Token& Peek() { return m_pp.Peek(); }
    Token Next() { return m_pp.Next(); }
    bool AcceptKeyword(std::string_view keyword);
    bool AcceptPunct(std::string_view punct);
    // BEGIN or '{' opening the block of statement.
    void ExpectBlockBegin(const Token& statement);
    // Reads END or '}' when next; false otherwise. End of file is an error.
    bool AcceptBlockEnd(const Token& statement);
    // An integer expression; an undefined name is an error.
    std::int64_t ParseExpression();
    // One or more adjacent string literals, concatenated.
    std::string ParseString();
    // LANGUAGE's two arguments (language and sublanguage names need no #define).
    void ParseLanguageArguments();
    // A memory flag (DISCARDABLE, PRELOAD...) or a LANGUAGE, VERSION or
    // CHARACTERISTICS option in front of a block; true when one was read.
    bool AcceptCommonOption();

    [[noreturn]] static void Fail(const Token& at, const std::string& message);

private:
    void ParseStatements();
    bool DispatchResource(const ResourceName& name);

    ResourceImage& m_image;
    RcPreprocessor m_pp;
    std::map<std::string, StatementHandler> m_statements;        // by upper-case keyword
    std::map<std::string, ResourceHandler> m_resourceStatements; // by upper-case keyword
};

} // namespace rc
