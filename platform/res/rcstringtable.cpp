// STRINGTABLE blocks: each entry becomes one RT_STRING resource whose
// payload is the string's UTF-8 bytes.
#include "rcparser.h"
#include "rcstatements.h"
#include "resformat.h"

namespace rc {

namespace {

constexpr std::int64_t kMaxStringId = 0xFFFF;

// Handles one block from after its keyword to its END; the keyword token goes along so that the
// block checks can refer to it.
void ParseStringTable(RcParser& p, const Token& keyword)
{
    while (p.AcceptCommonOption()) {}
    p.ExpectBlockBegin(keyword);
    while (!p.AcceptBlockEnd(keyword)) {
        // Copied, because ParseExpression moves past this token while later messages still need
        // its macro name and location.
        const Token idToken = p.Peek();
        const std::int64_t id = p.ParseExpression();
        // An id 57 that came from macro IDS_OPEN shows as "IDS_OPEN (57)", a literal one as "57".
        const std::string shown =
            idToken.macro.empty() ? std::to_string(id) : idToken.macro + " (" + std::to_string(id) + ")";
        // Must precede the cast to 32 bits unsigned below, which would turn -1 into 4294967295.
        if (id < 0 || id > kMaxStringId)
            RcParser::Fail(idToken, "string id " + shown + " is out of range 0..65535");
        p.AcceptPunct(",");
        if (p.Peek().kind != TokenKind::String)
            RcParser::Fail(p.Peek(), "expected the text of string " + shown + " but found " + p.Peek().Describe());
        const std::string text = p.ParseString();
        const ResourceItem* first = p.Image().Add(kTypeString, static_cast<std::uint32_t>(id),
                                                  std::vector<std::uint8_t>(text.begin(), text.end()), idToken.where);
        // A non-null result is the earlier entry with this id.
        if (first)
            RcParser::Fail(idToken, "duplicate string id " + shown + ", first defined at " + first->file + ":" +
                                        std::to_string(first->line));
    }
}

} // namespace

void RegisterStringTable(RcParser& parser)
{
    parser.RegisterStatement("STRINGTABLE", ParseStringTable);
}

} // namespace rc
