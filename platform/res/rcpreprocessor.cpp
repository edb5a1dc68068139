/*
 * Turns a script and its includes into one stream of macro-expanded tokens, read through Peek and
 * Next. Sources form a stack of frames: Produce first hands out pending expansion tokens, then
 * reads the top frame, and pops it at its end so that the including file goes on. Directive
 * changes the shared state on the way, namely the macro table, the stack of conditionals and the
 * stack of frames. The conditionals of all frames share one stack, so a frame records its depth at
 * entry. Limits on include depth, macro nesting and expansion size stop runaway input.
 */
#include "rcpreprocessor.h"

#include "rcexpression.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace rc {

namespace {

constexpr std::size_t kMaxIncludeDepth = 32;
constexpr std::size_t kMaxMacroNesting = 64;
// Limits the output of one use. Nesting alone does not: if each macro names the one before it
// twice, 17 doublings already give 131072 tokens.
constexpr std::size_t kMaxExpansion = 100000;
// All macro expansions of one script together: many uses of a macro that
// is just under the limit of one use would otherwise take minutes.
constexpr std::size_t kMaxTotalExpansion = 1000000;

// Decides whether an included file is read for its directives only. "resource.h" is, so its C
// declarations are skipped, while "strings.rc" yields tokens.
bool IsHeaderName(const std::filesystem::path& path)
{
    const std::string ext = ToUpperAscii(path.extension().string());
    return ext == ".H" || ext == ".HH" || ext == ".HPP" || ext == ".C";
}

std::string OnceKey(const std::filesystem::path& path)
{
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(path, ec);
    return (ec ? path : canonical).string();
}

} // namespace

// One source being read. name is kept as a pointer by the lexer and so comes from InternFileName.
struct RcPreprocessor::Frame {
    Frame(std::string text, const std::string* name, std::filesystem::path folder, bool isHeader, std::size_t depth,
          std::string key)
        : lexer(std::move(text), name),
          dir(std::move(folder)),
          header(isHeader),
          conditionalsAtEntry(depth),
          onceKey(std::move(key))
    {}

    RcLexer lexer;
    std::filesystem::path dir; // anchors relative includes
    bool header;               // only directives are read
    // Conditionals below this depth belong to the including files: an #endif here may not close
    // them, and those above it must be closed before the frame ends.
    std::size_t conditionalsAtEntry;
    std::string onceKey;
};

RcPreprocessor::RcPreprocessor()
{
    Define("RC_INVOKED", 1);
}

// Defined here because destroying the owned frames needs the complete Frame type.
RcPreprocessor::~RcPreprocessor() = default;

void RcPreprocessor::Define(const std::string& name, std::int64_t value)
{
    Token number;
    number.kind = TokenKind::Number;
    number.text = std::to_string(value);
    number.value = value;
    // Replaces an earlier macro of this name, as a #define in a script does.
    m_macros[name] = Macro{{number}, false, {}};
}

// Reads the whole text at once and keeps just its effect on the preprocessor's state, chiefly the
// macros. Files it includes are pushed above its frame, so the loop runs until the stack is back
// at its old depth.
void RcPreprocessor::DefineFromHeader(std::string text, const std::string& name)
{
    const std::string* interned = InternFileName(name);
    const std::size_t depth = m_frames.size();
    m_frames.push_back(std::make_unique<Frame>(std::move(text), interned, std::filesystem::path(), true,
                                               m_conditionals.size(), std::string()));
    // A header frame yields no tokens; reading drains it and pops it.
    while (m_frames.size() > depth) {
        Frame& frame = *m_frames.back();
        frame.lexer.SkipBlank();
        if (frame.lexer.AtEnd()) {
            PopFrame();
            continue;
        }
        // Active() need not be tested: Directive does that itself, and other lines are skipped
        // either way.
        if (frame.lexer.AtDirective())
            Directive(frame);
        else
            frame.lexer.SkipLine();
    }
}

// Lexers and token locations keep the returned pointer, so stored names must neither move nor be
// removed while these are in use. The same name passed twice is stored twice.
const std::string* RcPreprocessor::InternFileName(const std::string& name)
{
    m_fileNames.push_back(name);
    return &m_fileNames.back();
}

void RcPreprocessor::PushFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw RcError(path.string(), 0, std::string("cannot open file: ") + std::strerror(errno));
    std::error_code ec;
    // On some systems a directory can be opened as a stream, so a successful open is not enough.
    if (!std::filesystem::is_regular_file(path, ec))
        throw RcError(path.string(), 0, "not a regular file");
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit of text, not of in, and is therefore accepted.
    if (in.bad())
        throw RcError(path.string(), 0, "cannot read file");
    const std::string* name = InternFileName(path.string());
    // The header flag is false whatever the extension, so a file pushed directly always yields its
    // tokens.
    m_frames.push_back(std::make_unique<Frame>(std::move(text).str(), name, path.parent_path(), false,
                                               m_conditionals.size(), OnceKey(path)));
}

void RcPreprocessor::PushText(std::string text, const std::string& name)
{
    const std::string* interned = InternFileName(name);
    const std::filesystem::path path(name);
    m_frames.push_back(std::make_unique<Frame>(std::move(text), interned, path.parent_path(), false,
                                               m_conditionals.size(), OnceKey(path)));
}

// The reference holds until the next call of Next. Peeking may run directives and open or close
// files, and a macro defined afterwards does not change the token already peeked.
const Token& RcPreprocessor::Peek()
{
    if (!m_peeked)
        m_peeked = Produce();
    return *m_peeked;
}

Token RcPreprocessor::Next()
{
    if (m_peeked) {
        Token token = std::move(*m_peeked);
        m_peeked.reset();
        return token;
    }
    return Produce();
}

Token RcPreprocessor::Produce()
{
    for (;;) {
        if (!m_pending.empty()) {
            Token token = std::move(m_pending.front());
            m_pending.pop_front();
            return token;
        }
        if (m_frames.empty()) {
            // Carries the last position read, so that errors at the end of input still name a
            // place. Further calls end up here again.
            Token end;
            end.where = m_last;
            return end;
        }
        Frame& frame = *m_frames.back();
        frame.lexer.SkipBlank();
        m_last = frame.lexer.Where();
        if (frame.lexer.AtEnd()) {
            // Destroys the frame that the local reference names, so the loop must start over
            // before touching it.
            PopFrame();
            continue;
        }
        // Tested before Active(), because #else and #endif must be seen inside inactive blocks
        // too.
        if (frame.lexer.AtDirective()) {
            Directive(frame);
            continue;
        }
        // The line is skipped without being split into tokens, so malformed text in it raises no
        // error.
        if (!Active() || frame.header) {
            frame.lexer.SkipLine();
            continue;
        }
        Token token = frame.lexer.Next();
        // The expansion is queued and not scanned again, as ExpandMacro has already resolved
        // nested names. An empty macro queues nothing, and the loop simply reads on.
        if (token.kind == TokenKind::Identifier && m_macros.contains(token.text)) {
            std::vector<Token> expansion;
            std::vector<std::string> active;
            ExpandMacro(token, expansion, active);
            std::ranges::move(expansion, std::back_inserter(m_pending));
            continue;
        }
        return token;
    }
}

void RcPreprocessor::PopFrame()
{
    const Frame& frame = *m_frames.back();
    // Reports the innermost conditional opened in this file, at the line of its #if.
    if (m_conditionals.size() > frame.conditionalsAtEntry)
        throw RcError(m_conditionals.back().where, "unterminated conditional directive (missing #endif)");
    m_frames.pop_back();
}

void RcPreprocessor::Directive(Frame& frame)
{
    RcLexer& lexer = frame.lexer;
    const Token hash = lexer.Next();
    const Token name = lexer.NextOnLine();
    if (name.kind == TokenKind::End)
        return; // a lone '#'
    if (name.kind != TokenKind::Identifier) {
        lexer.SkipLine(); // line markers ("# 12 \"file\"") and the like
        return;
    }
    const std::string& d = name.text;

    // Conditional directives are tracked even inside inactive blocks.
    if (d == "if" || d == "ifdef" || d == "ifndef") {
        // Pushed even in an inactive block, so that its #endif finds its partner. There the
        // condition is not evaluated, and errors in it go unnoticed.
        Conditional c{Active(), false, false, false, hash.where};
        if (c.parentActive) {
            if (d == "if") {
                c.active = EvaluateCondition(name, lexer.RestOfLine());
            } else {
                const Token macro = lexer.NextOnLine();
                if (macro.kind != TokenKind::Identifier)
                    throw RcError(name.where, "#" + d + " needs a macro name");
                // For #ifdef the right side is true and for #ifndef false, so #ifndef is active
                // exactly when the macro is undefined.
                c.active = IsDefined(macro.text) == (d == "ifdef");
            }
            c.taken = c.active;
        }
        lexer.SkipLine();
        m_conditionals.push_back(c);
        return;
    }
    if (d == "elif" || d == "else" || d == "endif") {
        // An included file may not continue or close a conditional of the file that includes it.
        if (m_conditionals.size() <= frame.conditionalsAtEntry)
            throw RcError(hash.where, "#" + d + " without #if");
        Conditional& c = m_conditionals.back();
        if (d == "endif") {
            m_conditionals.pop_back();
        } else {
            if (c.sawElse)
                throw RcError(hash.where, "#" + d + " after #else");
            if (d == "else") {
                c.sawElse = true;
                c.active = c.parentActive && !c.taken;
            } else {
                // Once a branch was taken, the condition is not evaluated, so a faulty #elif after
                // it raises no error.
                c.active = c.parentActive && !c.taken && EvaluateCondition(name, lexer.RestOfLine());
            }
            // Stays true once set. With "#if 0", "#elif 1", "#else", the second branch sets it,
            // and the third then stays inactive.
            c.taken = c.taken || c.active;
        }
        lexer.SkipLine();
        return;
    }
    if (!Active()) {
        lexer.SkipLine();
        return;
    }

    if (d == "define") {
        const Token macro = lexer.NextOnLine();
        if (macro.kind != TokenKind::Identifier)
            throw RcError(name.where, "#define needs a macro name");
        Macro m;
        if (lexer.PeekChar() == '(') {
            m.functionLike = true; // recorded so that a use is reported; never expanded
        } else {
            try {
                m.body = lexer.RestOfLine();
            } catch (const RcError& e) {
                // A header may define C-only things; they only matter if a script uses them.
                m.problem = e.Message();
            }
        }
        lexer.SkipLine();
        // A later definition replaces the earlier one without a message.
        m_macros[macro.text] = std::move(m);
    } else if (d == "undef") {
        const Token macro = lexer.NextOnLine();
        if (macro.kind != TokenKind::Identifier)
            throw RcError(name.where, "#undef needs a macro name");
        m_macros.erase(macro.text);
        lexer.SkipLine();
    } else if (d == "include") {
        Include(frame, hash);
    } else if (d == "pragma") {
        if (lexer.RawRestOfLine() == "once")
            m_onceFiles.insert(frame.onceKey);
        lexer.SkipLine(); // code_page and other pragmas need no action
    } else if (d == "error") {
        throw RcError(hash.where, "#error " + lexer.RawRestOfLine());
    } else if (d == "line" || d == "warning") {
        lexer.SkipLine();
    } else {
        throw RcError(name.where, "unknown directive '#" + d + "'");
    }
}

void RcPreprocessor::Include(Frame& frame, const Token& hash)
{
    const std::string raw = frame.lexer.RawRestOfLine();
    // Moves the including lexer past this line before the new frame goes on top, so that it later
    // resumes on the next line.
    frame.lexer.SkipLine();
    const bool angled = raw.size() >= 2 && raw.front() == '<' && raw.back() == '>';
    const bool quoted = raw.size() >= 2 && raw.front() == '"' && raw.back() == '"';
    if (!angled && !quoted)
        throw RcError(hash.where, "#include expects \"file\" or <file>");
    const std::filesystem::path file(raw.substr(1, raw.size() - 2));

    // A quoted name is sought beside the including file first and then in the include folders in
    // their order; an angled name in those folders only. The first regular file wins.
    std::vector<std::filesystem::path> candidates;
    if (file.is_absolute()) {
        candidates.push_back(file);
    } else {
        if (quoted)
            candidates.push_back(frame.dir / file);
        for (const auto& dir : m_includeDirs)
            candidates.push_back(dir / file);
    }
    const auto found = std::ranges::find_if(candidates, [](const std::filesystem::path& p) {
        std::error_code ec;
        return std::filesystem::is_regular_file(p, ec);
    });
    if (found == candidates.end())
        throw RcError(hash.where, "cannot open include file '" + file.string() + "'");
    if (m_frames.size() >= kMaxIncludeDepth)
        throw RcError(hash.where, "#include nested too deeply");

    const std::filesystem::path path = found->lexically_normal();
    std::string key = OnceKey(path);
    if (m_onceFiles.contains(key))
        return;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // One test covers a failed open and a read error. An empty file passes, because only text gets
    // the fail bit.
    if (!in)
        throw RcError(hash.where, "cannot read include file '" + path.string() + "'");
    const std::string* name = InternFileName(path.string());
    m_frames.push_back(std::make_unique<Frame>(std::move(text).str(), name, path.parent_path(), IsHeaderName(path),
                                               m_conditionals.size(), std::move(key)));
}

// Resolves 'defined' and the macros first, then evaluates what remains. With A defined and B
// defined as 2, "defined(A) && B" is evaluated as "1 && 2", which is true.
bool RcPreprocessor::EvaluateCondition(const Token& directive, std::vector<Token> tokens)
{
    if (tokens.empty())
        throw RcError(directive.where, "#" + directive.text + " with no expression");
    std::vector<Token> resolved;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind != TokenKind::Identifier) {
            resolved.push_back(t);
        } else if (t.text == "defined") {
            // defined NAME or defined(NAME)
            const bool paren = i + 1 < tokens.size() && tokens[i + 1].IsPunct("(");
            // Index of the name: two past 'defined' when a parenthesis follows, otherwise one. The
            // name is taken as written, since expanding it would lose what is being asked about.
            const std::size_t at = i + (paren ? 2 : 1);
            if (at >= tokens.size() || tokens[at].kind != TokenKind::Identifier ||
                (paren && (at + 1 >= tokens.size() || !tokens[at + 1].IsPunct(")"))))
                throw RcError(t.where, "malformed 'defined' in #" + directive.text);
            Token value = t;
            value.kind = TokenKind::Number;
            value.value = IsDefined(tokens[at].text) ? 1 : 0;
            value.text = std::to_string(value.value);
            resolved.push_back(value);
            i = at + (paren ? 1 : 0);
        } else if (m_macros.contains(t.text)) {
            std::vector<std::string> active;
            ExpandMacro(t, resolved, active);
        } else {
            resolved.push_back(t); // an undefined name counts as 0, as in C
        }
    }
    TokenVector source(std::move(resolved), directive.where);
    const std::int64_t value = EvaluateExpression(source, [](const Token&) { return std::int64_t{0}; });
    // Tokens left after a complete expression are an error, as in "#if 1 2".
    if (source.Peek().kind != TokenKind::End)
        throw RcError(source.Peek().where, "unexpected " + source.Peek().Describe() + " in #" + directive.text);
    return value != 0;
}

// Appends the full expansion of use to out. active lists the macros now being expanded; a name
// found there is passed on as a plain identifier. With A defined as B and B as A, using A yields
// the identifier A and stops.
void RcPreprocessor::ExpandMacro(const Token& use, std::vector<Token>& out, std::vector<std::string>& active) const
{
    const Macro& macro = m_macros.at(use.text);
    if (macro.functionLike)
        throw RcError(use.where, "function-like macro '" + use.text + "' cannot be used in a resource script");
    if (!macro.problem.empty())
        throw RcError(use.where, "macro '" + use.text + "' cannot be used: " + macro.problem);
    if (active.size() >= kMaxMacroNesting)
        throw RcError(use.where, "macro expansion nested too deeply");
    active.push_back(use.text);
    for (const Token& t : macro.body) {
        Token placed = t;
        placed.where = use.where; // report problems where the macro is used
        // Nested expansions keep the name of the outermost macro, the one written in the script.
        placed.macro = use.macro.empty() ? use.text : use.macro;
        if (t.kind == TokenKind::Identifier && m_macros.contains(t.text) &&
            std::ranges::find(active, t.text) == active.end())
            ExpandMacro(placed, out, active);
        else
            out.push_back(std::move(placed));
        if (out.size() > kMaxExpansion)
            throw RcError(use.where, "macro expansion of '" + use.text + "' is too large");
        // Counts the body tokens of every level, so the work is bounded even where little comes
        // out: A defined as B and B as 5 adds 2 for one resulting token.
        if (++m_expandedTokens > kMaxTotalExpansion)
            throw RcError(use.where, "macro expansions of the script are too large");
    }
    // Lets the macro be used again beside this use, as in a body "ONE + ONE"; only use inside
    // itself is blocked.
    active.pop_back();
}

} // namespace rc
