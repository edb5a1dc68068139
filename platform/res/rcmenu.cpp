// MENU resources (POPUP, MENUITEM, MENUITEM SEPARATOR with their options) and
// ACCELERATORS tables, compiled to the RT_MENU and RT_ACCELERATOR layouts of
// resformat.h; BITMAP, ICON and CURSOR statements that name a file store its
// bytes; TOOLBAR gives the button ids of the strip in the BITMAP of its id.
#include "rcparser.h"
#include "rcpayload.h"
#include "rcstatements.h"
#include "resformat.h"

#include <array>
#include <fstream>
#include <sstream>

namespace rc {

namespace {

// Pairs an option keyword with the bit that ParseMenuOptions sets for it. Supporting another
// option takes one more row in kMenuOptions and a larger array size.
struct MenuOption {
    std::string_view keyword;
    std::uint16_t flag;
};

constexpr std::array<MenuOption, 6> kMenuOptions = {{
    {"CHECKED", kMenuChecked},
    {"GRAYED", kMenuGrayed},
    {"INACTIVE", kMenuDisabled},
    {"MENUBREAK", kMenuBreak},
    {"MENUBARBREAK", kMenuBarBreak},
    {"HELP", kMenuHelp},
}};

// Options after an item: "CHECKED GRAYED" or ", CHECKED, GRAYED".
std::uint16_t ParseMenuOptions(RcParser& p)
{
    // Options are combined with OR, so their order does not matter and a repeated one changes
    // nothing. A comma commits the script to a further option: "CHECKED, GRAYED" gives both bits,
    // while "CHECKED," followed by some other word fails. Without a comma, the first token that is
    // no option ends the list and stays unread for the caller.
    std::uint16_t flags = 0;
    for (;;) {
        const bool comma = p.Peek().IsPunct(",");
        if (comma)
            p.Next();
        bool found = false;
        for (const MenuOption& o : kMenuOptions) {
            if (p.AcceptKeyword(o.keyword)) {
                flags |= o.flag;
                found = true;
                break;
            }
        }
        if (!found) {
            if (comma)
                RcParser::Fail(p.Peek(), "expected a menu item option but found " + p.Peek().Describe());
            return flags;
        }
    }
}

// Writes a u16 item count and then the items, calling itself for each popup, so that a popup's own
// count and items directly follow its text. block is the token that opened the block, which lets a
// missing END be reported there and not at the end of the file.
void ParseMenuItems(RcParser& p, const Token& block, PayloadWriter& w, int depth)
{
    // The outermost block has depth 0, so popups may nest 16 deep. The limit bounds the recursion
    // and with it the use of the call stack.
    if (depth > 16)
        RcParser::Fail(block, "menus nested too deeply");
    // Remembered as an offset, not a pointer, because the writer's buffer may move as it grows.
    const std::size_t countAt = w.Size();
    w.U16(0);
    std::uint32_t count = 0;
    p.ExpectBlockBegin(block);
    while (!p.AcceptBlockEnd(block)) {
        const Token item = p.Next();
        if (item.IsKeyword("MENUITEM")) {
            if (p.AcceptKeyword("SEPARATOR")) {
                // A separator gets the same three fields as a normal item (flags, u32 id, text),
                // so the entries share one shape.
                w.U16(kMenuSeparator);
                w.U32(0);
                w.Str({});
            } else {
                const std::string text = p.ParseString();
                if (!p.AcceptPunct(","))
                    RcParser::Fail(p.Peek(), "expected ',' and the command id of menu item \"" + text +
                                                 "\" but found " + p.Peek().Describe());
                const Token at = p.Peek();
                const std::int64_t id = p.ParseExpression();
                // Checked on the 64-bit value, before the cast below would turn -1 into
                // 4294967295.
                if (id < 0 || id > 0xFFFF)
                    RcParser::Fail(at, "command id " + std::to_string(id) + " is out of range 0..65535");
                // The script gives the id before the options, but the payload has the flags first,
                // so the options are parsed before the id is written.
                w.U16(ParseMenuOptions(p));
                w.U32(static_cast<std::uint32_t>(id));
                w.Str(text);
            }
        } else if (item.IsKeyword("POPUP")) {
            const std::string text = p.ParseString();
            // The options of a popup follow its text directly. kMenuPopup marks that a nested
            // count and items come after this entry, and the id field is filled with 0.
            w.U16(static_cast<std::uint16_t>(kMenuPopup | ParseMenuOptions(p)));
            w.U32(0);
            w.Str(text);
            ParseMenuItems(p, item, w, depth + 1);
        } else {
            RcParser::Fail(item, "expected MENUITEM or POPUP but found " + item.Describe());
        }
        // A popup counts as one item here, whatever it contains. The limit keeps the cast below
        // from wrapping 65536 to 0.
        if (++count > 0xFFFF)
            RcParser::Fail(item, "too many menu items");
    }
    w.PatchU16(countAt, static_cast<std::uint16_t>(count));
}

// Shared last step of the handlers in this group. A non-null result of Add is taken as the item
// that already has this type and id, and its file and line go into the message.
void AddResource(RcParser& p, std::uint32_t type, const ResourceName& name, const Token& keyword,
                 std::vector<std::uint8_t> bytes)
{
    if (name.IsNamed())
        RcParser::Fail(keyword, keyword.text + " '" + name.name + "' needs a numeric id");
    if (const ResourceItem* first = p.Image().Add(type, name.id, std::move(bytes), keyword.where))
        RcParser::Fail(keyword, "duplicate " + keyword.text + " id " + std::to_string(name.id) + ", first defined at " +
                                    first->file + ":" + std::to_string(first->line));
}

void ParseMenu(RcParser& p, const ResourceName& name, const Token& keyword)
{
    while (p.AcceptCommonOption()) {}
    PayloadWriter w;
    w.U16(kMenuLayoutVersion);
    ParseMenuItems(p, keyword, w, 0);
    AddResource(p, kTypeMenu, name, keyword, w.Take());
}

// "^C" is Ctrl+C; "a" is the character; a number is a key code or character code.
std::uint16_t ParseAcceleratorEvent(RcParser& p, bool& control)
{
    if (p.Peek().kind == TokenKind::String) {
        const Token at = p.Peek();
        const std::string text = p.ParseString();
        if (text.size() == 2 && text[0] == '^') {
            // Clearing bit 0x20 folds lower case to upper case: 'c' (0x63) becomes 'C' (0x43), so
            // "^c" and "^C" both give 3. Characters that are no letters still fall outside A..Z
            // and are rejected.
            const char c = static_cast<char>(text[1] & ~0x20);
            if (c < 'A' || c > 'Z')
                RcParser::Fail(at, "\"" + text + "\" is not a control character");
            control = true;
            return static_cast<std::uint16_t>(c - 'A' + 1);
        }
        // The size is in bytes, so a character encoded in several bytes is refused. A lone "^"
        // passes and means the caret itself.
        if (text.size() != 1)
            RcParser::Fail(at, "accelerator key \"" + text + "\" must be one character");
        // The cast to an unsigned byte prevents sign extension where char is signed; otherwise
        // byte 0xE9 would become 0xFFE9.
        return static_cast<std::uint8_t>(text[0]);
    }
    const Token at = p.Peek();
    const std::int64_t key = p.ParseExpression();
    if (key < 0 || key > 0xFFFF)
        RcParser::Fail(at, "accelerator key " + std::to_string(key) + " is out of range");
    return static_cast<std::uint16_t>(key);
}

void ParseAccelerators(RcParser& p, const ResourceName& name, const Token& keyword)
{
    while (p.AcceptCommonOption()) {}
    PayloadWriter entries;
    std::uint32_t count = 0;
    p.ExpectBlockBegin(keyword);
    while (!p.AcceptBlockEnd(keyword)) {
        const Token at = p.Peek();
        bool controlChar = false;
        // Noted before the key is read, because later rules differ for "a" and for a plain number,
        // and the returned key no longer shows which it was.
        const bool quoted = at.kind == TokenKind::String;
        std::uint16_t key = ParseAcceleratorEvent(p, controlChar);
        if (!p.AcceptPunct(","))
            RcParser::Fail(p.Peek(), "expected ',' and a command id but found " + p.Peek().Describe());
        const std::int64_t id = p.ParseExpression();
        std::uint16_t flags = 0;
        bool ascii = false;
        // Options may be separated by commas or just blanks. NOINVERT is accepted without setting
        // a flag, a comma with no option after it is an error, and any other token ends the list.
        for (;;) {
            const bool comma = p.AcceptPunct(",");
            if (p.AcceptKeyword("VIRTKEY"))
                flags |= kAccelVirtKey;
            else if (p.AcceptKeyword("ASCII"))
                ascii = true;
            else if (p.AcceptKeyword("SHIFT"))
                flags |= kAccelShift;
            else if (p.AcceptKeyword("CONTROL"))
                flags |= kAccelControl;
            else if (p.AcceptKeyword("ALT"))
                flags |= kAccelAlt;
            else if (p.AcceptKeyword("NOINVERT"))
                continue;
            else if (comma)
                RcParser::Fail(p.Peek(), "expected an accelerator option but found " + p.Peek().Describe());
            else
                break;
        }
        if (ascii && (flags & kAccelVirtKey))
            RcParser::Fail(at, "an accelerator cannot be both ASCII and VIRTKEY");
        // A bare number needs VIRTKEY before it may carry modifiers; a quoted key may carry them
        // without it.
        if ((flags & (kAccelShift | kAccelControl | kAccelAlt)) && !(flags & kAccelVirtKey) && !quoted)
            RcParser::Fail(at, "SHIFT, CONTROL and ALT need VIRTKEY");
        if (controlChar) {
            if (flags & kAccelVirtKey)
                RcParser::Fail(at, "a \"^x\" accelerator cannot be VIRTKEY");
            // Ctrl+letter as a key combination, the form the run time matches.
            flags |= kAccelVirtKey | kAccelControl;
            // Undoes the mapping of ParseAcceleratorEvent: "^C" came back as 3, and 3 - 1 + 'A' is
            // 67, the letter 'C'.
            key = static_cast<std::uint16_t>(key - 1 + 'A');
        } else if (quoted && (flags & kAccelVirtKey) && key >= 'a' && key <= 'z') {
            // Applies to quoted keys alone: "a" with VIRTKEY is stored as 65, but the number 97
            // with VIRTKEY stays 97, as it is already a key code.
            key = static_cast<std::uint16_t>(key - 'a' + 'A'); // virtual keys of letters are upper case
        }
        entries.U16(flags);
        entries.U16(key);
        entries.U32(static_cast<std::uint32_t>(id));
        if (++count > 0xFFFF)
            RcParser::Fail(at, "too many accelerators");
    }
    // The count stands in front of the entries but is known only after END, so the header is built
    // separately and the entries, 8 bytes each, are appended to it.
    PayloadWriter w;
    w.U16(kAcceleratorLayoutVersion);
    w.U16(static_cast<std::uint16_t>(count));
    std::vector<std::uint8_t> bytes = w.Take();
    const std::vector<std::uint8_t> rest = entries.Take();
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    AddResource(p, kTypeAccelerator, name, keyword, std::move(bytes));
}

// BITMAP/ICON/CURSOR/RCDATA "file": the file (relative to the script) is stored as it is.
void ParseFileResource(RcParser& p, const ResourceName& name, const Token& keyword, std::uint32_t type)
{
    while (p.AcceptCommonOption()) {}
    const Token at = p.Peek();
    const std::string file = p.ParseString();
    std::filesystem::path path(file);
    // A relative path starts at the folder of the file in which the string stands, which may be an
    // included one: "icons/a.bmp" named in "res/app.rc" opens "res/icons/a.bmp". An absolute path
    // is used unchanged.
    if (path.is_relative() && at.where.file)
        path = std::filesystem::path(*at.where.file).parent_path() / path;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        RcParser::Fail(at, "cannot open " + path.string());
    // An empty file gives an empty payload and no error, since the state of this stream is not
    // tested.
    std::ostringstream data;
    data << in.rdbuf();
    const std::string bytes = std::move(data).str();
    AddResource(p, type, name, keyword, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// id TOOLBAR cx, cy BEGIN BUTTON id | SEPARATOR ... END
void ParseToolBar(RcParser& p, const ResourceName& name, const Token& keyword)
{
    // Width, then height. The range 1..256 ensures that the u16 casts further down lose nothing.
    std::int64_t size[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        if (i == 1 && !p.AcceptPunct(","))
            RcParser::Fail(p.Peek(), "expected ',' and the button height but found " + p.Peek().Describe());
        const Token at = p.Peek();
        size[i] = p.ParseExpression();
        if (size[i] < 1 || size[i] > 256)
            RcParser::Fail(at, "button size " + std::to_string(size[i]) + " is out of range 1..256");
    }
    while (p.AcceptCommonOption()) {}
    PayloadWriter items;
    std::uint32_t count = 0;
    p.ExpectBlockBegin(keyword);
    while (!p.AcceptBlockEnd(keyword)) {
        const Token item = p.Next();
        // A separator keeps this 0 as its entry, which is why a button id must be at least 1.
        std::int64_t id = 0;
        if (item.IsKeyword("BUTTON")) {
            const Token at = p.Peek();
            id = p.ParseExpression();
            if (id < 1 || id > 0xFFFF)
                RcParser::Fail(at, "button id " + std::to_string(id) + " is out of range 1..65535");
        } else if (!item.IsKeyword("SEPARATOR")) {
            RcParser::Fail(item, "expected BUTTON or SEPARATOR but found " + item.Describe());
        }
        items.U32(static_cast<std::uint32_t>(id));
        if (++count > 0xFFFF)
            RcParser::Fail(item, "too many toolbar buttons");
    }
    PayloadWriter w;
    w.U16(kToolBarLayoutVersion);
    w.U16(static_cast<std::uint16_t>(size[0]));
    w.U16(static_cast<std::uint16_t>(size[1]));
    w.U16(static_cast<std::uint16_t>(count));
    std::vector<std::uint8_t> bytes = w.Take();
    const std::vector<std::uint8_t> rest = items.Take();
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    AddResource(p, kTypeToolBar, name, keyword, std::move(bytes));
}

} // namespace

// Adds the handlers of this group to the parser's table. A ResourceHandler receives no resource
// type, so the statements that share ParseFileResource are wrapped in lambdas that supply it.
void RegisterMenu(RcParser& parser)
{
    parser.RegisterResourceStatement("MENU", ParseMenu);
    parser.RegisterResourceStatement("ACCELERATORS", ParseAccelerators);
    parser.RegisterResourceStatement(
        "BITMAP", [](RcParser& p, const ResourceName& n, const Token& k) { ParseFileResource(p, n, k, kTypeBitmap); });
    parser.RegisterResourceStatement(
        "RCDATA", [](RcParser& p, const ResourceName& n, const Token& k) { ParseFileResource(p, n, k, kTypeRcData); });
    parser.RegisterResourceStatement(
        "ICON", [](RcParser& p, const ResourceName& n, const Token& k) { ParseFileResource(p, n, k, kTypeGroupIcon); });
    parser.RegisterResourceStatement("CURSOR", [](RcParser& p, const ResourceName& n, const Token& k) {
        ParseFileResource(p, n, k, kTypeGroupCursor);
    });
    parser.RegisterResourceStatement("TOOLBAR", ParseToolBar);
}

} // namespace rc
