// The preprocessing layer of the resource compiler: #include, #define and
// #undef, conditional blocks (#if/#ifdef/#ifndef/#elif/#else/#endif),
// #pragma once, and expansion of object-like macros in the script's tokens.
//
// Included files named *.h, *.hh, *.hpp or *.c are headers: as the Windows
// resource compiler does, only their directives are read and any C text
// around them is skipped. Other included files are script text.
#pragma once

#include "rclexer.h"
#include "rctoken.h"

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rc {

class RcPreprocessor : public TokenSource {
public:
    RcPreprocessor();
    ~RcPreprocessor() override;

    // Predefines NAME as a number (RC_INVOKED is predefined as 1).
    void Define(const std::string& name, std::int64_t value);
    // Reads the #define lines of header text (the predefined window styles),
    // as if a script had included it first.
    void DefineFromHeader(std::string text, const std::string& name);
    bool IsDefined(const std::string& name) const { return m_macros.contains(name); }
    // Folders searched for an #include the including file's folder does not have.
    void AddIncludeDirectory(const std::filesystem::path& dir) { m_includeDirs.push_back(dir); }

    // Starts reading a file; throws RcError when it cannot be read.
    void PushFile(const std::filesystem::path& path);
    // Starts reading text; name anchors relative includes and appears in messages.
    void PushText(std::string text, const std::string& name);

    const Token& Peek() override;
    Token Next() override;

private:
    struct Macro {
        std::vector<Token> body;
        bool functionLike = false;
        std::string problem; // why the body cannot be used in a script, if it cannot
    };
    struct Frame;
    struct Conditional {
        bool parentActive;
        bool active;
        bool taken; // some branch was active already
        bool sawElse;
        SourceLocation where;
    };

    Token Produce();
    void PopFrame();
    bool Active() const { return m_conditionals.empty() || m_conditionals.back().active; }
    void Directive(Frame& frame);
    void Include(Frame& frame, const Token& hash);
    void DefineFromLine(const Token& hash, std::vector<Token> tokens);
    bool EvaluateCondition(const Token& directive, std::vector<Token> tokens);
    void ExpandMacro(const Token& use, std::vector<Token>& out, std::vector<std::string>& active) const;
    const std::string* InternFileName(const std::string& name);

    std::map<std::string, Macro> m_macros;
    std::vector<std::filesystem::path> m_includeDirs;
    std::vector<std::unique_ptr<Frame>> m_frames;
    std::vector<Conditional> m_conditionals;
    std::set<std::string> m_onceFiles;
    std::deque<std::string> m_fileNames; // stable storage for SourceLocation::file
    std::deque<Token> m_pending;         // tokens of an expanded macro
    std::optional<Token> m_peeked;
    mutable std::size_t m_expandedTokens = 0; // tokens all macro expansions of the script gave
    SourceLocation m_last;
};

} // namespace rc
