// DIALOG and DIALOGEX templates: the dialog's frame, options and controls,
// compiled to the RT_DIALOG layout of resformat.h. Controls get the usual
// default styles of their statement plus WS_CHILD | WS_VISIBLE; a style list
// may take bits away again with NOT. A combo box's kind (simple, drop-down,
// drop-down list) is one field: a kind given replaces the default one.
#include "rcparser.h"
#include "rcpayload.h"
#include "rcstatements.h"
#include "resformat.h"

#include <afx/winstyles.h>

#include <array>
#include <optional>

namespace rc {

namespace {

struct ControlKind {
    std::string_view keyword;
    std::string_view className;
    std::uint32_t style; // default style, WS_CHILD | WS_VISIBLE added for all
    bool hasText;
    std::uint32_t typeMask = 0; // the bits of the default that a given kind replaces
};

// The statements of the standard controls, with the class and default style each implies.
constexpr std::array<ControlKind, 17> kControlKinds = {{
    {"LTEXT", "STATIC", SS_LEFT | WS_GROUP, true},
    {"RTEXT", "STATIC", SS_RIGHT | WS_GROUP, true},
    {"CTEXT", "STATIC", SS_CENTER | WS_GROUP, true},
    {"ICON", "STATIC", SS_ICON, true},
    {"PUSHBUTTON", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"GROUPBOX", "BUTTON", BS_GROUPBOX, true},
    {"CHECKBOX", "BUTTON", BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"STATE3", "BUTTON", BS_3STATE | WS_TABSTOP, true},
    {"AUTO3STATE", "BUTTON", BS_AUTO3STATE | WS_TABSTOP, true},
    {"RADIOBUTTON", "BUTTON", BS_RADIOBUTTON, true},
    {"AUTORADIOBUTTON", "BUTTON", BS_AUTORADIOBUTTON, true},
    {"EDITTEXT", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"COMBOBOX", "COMBOBOX", CBS_SIMPLE | WS_TABSTOP, false, 0x3},
    {"LISTBOX", "LISTBOX", LBS_NOTIFY | WS_BORDER, false},
    {"SCROLLBAR", "SCROLLBAR", SBS_HORZ, false},
}};

// Class names written in CONTROL statements that mean a standard class.
std::string CanonicalClassName(const std::string& name)
{
    static constexpr std::array<std::string_view, 6> standard = {"BUTTON",   "EDIT",    "STATIC",
                                                                 "COMBOBOX", "LISTBOX", "SCROLLBAR"};
    const std::string upper = ToUpperAscii(name);
    for (std::string_view s : standard) {
        if (upper == s)
            return upper;
    }
    return name;
}

void Expect(RcParser& p, std::string_view punct, const std::string& what)
{
    if (!p.AcceptPunct(punct))
        RcParser::Fail(p.Peek(), "expected '" + std::string(punct) + "' " + what + " but found " + p.Peek().Describe());
}

std::int16_t ParseCoordinate(RcParser& p, const char* what)
{
    const Token at = p.Peek();
    const std::int64_t v = p.ParseExpression();
    if (v < -32768 || v > 32767)
        RcParser::Fail(at, std::string(what) + " " + std::to_string(v) + " is out of range");
    return static_cast<std::int16_t>(v);
}

// One operand of a style list: a number, a parenthesised expression or ~operand.
std::int64_t ParseStyleOperand(RcParser& p)
{
    if (p.AcceptPunct("~"))
        return ~ParseStyleOperand(p);
    if (p.AcceptPunct("(")) {
        const std::int64_t v = p.ParseExpression();
        Expect(p, ")", "closing the style expression");
        return v;
    }
    if (p.Peek().kind == TokenKind::Number)
        return p.Next().value;
    if (p.Peek().kind == TokenKind::Identifier)
        RcParser::Fail(p.Peek(), "undefined symbol '" + p.Peek().text + "'");
    RcParser::Fail(p.Peek(), "expected a style but found " + p.Peek().Describe());
}

// "A | B | NOT C": bits are added left to right, NOT removes them again.
std::uint32_t ParseStyle(RcParser& p, std::uint32_t initial)
{
    std::uint32_t style = initial;
    do {
        if (p.AcceptKeyword("NOT"))
            style &= ~static_cast<std::uint32_t>(ParseStyleOperand(p));
        else
            style |= static_cast<std::uint32_t>(ParseStyleOperand(p));
    } while (p.AcceptPunct("|") || p.AcceptPunct("+"));
    return style;
}

// Text of a control: a string, or a number (an icon's resource id) kept as "#n".
std::string ParseControlText(RcParser& p)
{
    if (p.Peek().kind == TokenKind::String)
        return p.ParseString();
    return "#" + std::to_string(p.ParseExpression());
}

struct Control {
    std::uint32_t id = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::uint32_t helpId = 0;
    std::array<std::int16_t, 4> rect{};
    std::string className;
    std::string text;
};

void ParseRect(RcParser& p, Control& c, bool sizeOptional)
{
    c.rect[0] = ParseCoordinate(p, "x");
    Expect(p, ",", "after x");
    c.rect[1] = ParseCoordinate(p, "y");
    if (sizeOptional && !p.Peek().IsPunct(","))
        return;
    Expect(p, ",", "after y");
    if (sizeOptional && p.Peek().kind != TokenKind::Number && !p.Peek().IsPunct("(") && !p.Peek().IsPunct("-"))
        return;
    c.rect[2] = ParseCoordinate(p, "width");
    Expect(p, ",", "after the width");
    c.rect[3] = ParseCoordinate(p, "height");
}

std::uint32_t ParseId(RcParser& p)
{
    const Token at = p.Peek();
    const std::int64_t id = p.ParseExpression();
    if (id < -1 || id > 0xFFFF)
        RcParser::Fail(at, "control id " + std::to_string(id) + " is out of range -1..65535");
    return static_cast<std::uint32_t>(id);
}

// The optional ", style [, exstyle [, helpid]]" tail of a control.
void ParseTail(RcParser& p, Control& c, bool ex)
{
    if (!p.AcceptPunct(","))
        return;
    c.style = ParseStyle(p, c.style);
    if (!p.AcceptPunct(","))
        return;
    c.exStyle = ParseStyle(p, 0);
    if (ex && p.AcceptPunct(","))
        c.helpId = static_cast<std::uint32_t>(p.ParseExpression());
}

Control ParseControl(RcParser& p, const Token& keyword, bool ex)
{
    Control c;
    if (keyword.IsKeyword("CONTROL")) {
        // CONTROL text, id, class, style, x, y, cx, cy [, exstyle [, helpid]]
        c.text = ParseControlText(p);
        Expect(p, ",", "after the control text");
        c.id = ParseId(p);
        Expect(p, ",", "after the control id");
        if (p.Peek().kind == TokenKind::String)
            c.className = CanonicalClassName(p.ParseString());
        else if (p.Peek().kind == TokenKind::Identifier)
            c.className = CanonicalClassName(p.Next().text);
        else
            RcParser::Fail(p.Peek(), "expected a window class but found " + p.Peek().Describe());
        Expect(p, ",", "after the window class");
        c.style = ParseStyle(p, WS_CHILD | WS_VISIBLE);
        Expect(p, ",", "after the style");
        ParseRect(p, c, false);
        if (p.AcceptPunct(",")) {
            c.exStyle = ParseStyle(p, 0);
            if (ex && p.AcceptPunct(","))
                c.helpId = static_cast<std::uint32_t>(p.ParseExpression());
        }
        return c;
    }
    for (const ControlKind& kind : kControlKinds) {
        if (!keyword.IsKeyword(kind.keyword))
            continue;
        c.className = std::string(kind.className);
        c.style = WS_CHILD | WS_VISIBLE | kind.style;
        if (kind.hasText) {
            c.text = ParseControlText(p);
            Expect(p, ",", "after the control text");
        }
        c.id = ParseId(p);
        Expect(p, ",", "after the control id");
        const bool isIcon = keyword.IsKeyword("ICON");
        ParseRect(p, c, isIcon);
        if (kind.typeMask != 0) {
            // Parsed without the default kind; the default applies only when none is given.
            c.style &= ~kind.typeMask;
            ParseTail(p, c, ex);
            if ((c.style & kind.typeMask) == 0)
                c.style |= kind.style & kind.typeMask;
        } else {
            ParseTail(p, c, ex);
        }
        return c;
    }
    RcParser::Fail(keyword, "unknown control statement '" + keyword.text + "'");
}

void ParseDialog(RcParser& p, const ResourceName& name, const Token& keyword)
{
    if (name.IsNamed())
        RcParser::Fail(keyword, "dialog '" + name.name + "' needs a numeric id (a #define'd name or a number)");
    const bool ex = keyword.IsKeyword("DIALOGEX");
    while (p.AcceptCommonOption()) {}
    Control frame;
    ParseRect(p, frame, false);
    if (ex && p.AcceptPunct(","))
        frame.helpId = static_cast<std::uint32_t>(p.ParseExpression());

    std::uint32_t style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    std::uint32_t exStyle = 0;
    std::uint32_t menuId = 0;
    std::uint16_t pointSize = 0;
    std::uint16_t weight = 0;
    std::uint8_t italic = 0;
    std::string face;
    std::string caption;
    std::string className;
    bool styleGiven = false;
    for (;;) {
        if (p.AcceptKeyword("STYLE")) {
            style = ParseStyle(p, 0);
            styleGiven = true;
        } else if (p.AcceptKeyword("EXSTYLE")) {
            exStyle = ParseStyle(p, 0);
        } else if (p.AcceptKeyword("CAPTION")) {
            caption = p.ParseString();
        } else if (p.AcceptKeyword("FONT")) {
            const Token at = p.Peek();
            const std::int64_t points = p.ParseExpression();
            if (points <= 0 || points > 200)
                RcParser::Fail(at, "font size " + std::to_string(points) + " is out of range 1..200");
            pointSize = static_cast<std::uint16_t>(points);
            Expect(p, ",", "after the font size");
            face = p.ParseString();
            if (p.AcceptPunct(",")) {
                weight = static_cast<std::uint16_t>(p.ParseExpression());
                if (p.AcceptPunct(",")) {
                    italic = p.ParseExpression() != 0 ? 1 : 0;
                    if (p.AcceptPunct(","))
                        p.ParseExpression(); // character set
                }
            }
        } else if (p.AcceptKeyword("MENU")) {
            const Token at = p.Peek();
            if (at.kind == TokenKind::Identifier)
                RcParser::Fail(at, "menu '" + at.text + "' needs a numeric id");
            menuId = static_cast<std::uint32_t>(p.ParseExpression());
        } else if (p.AcceptKeyword("CLASS")) {
            className = p.Peek().kind == TokenKind::String ? p.ParseString() : std::to_string(p.ParseExpression());
        } else if (!p.AcceptCommonOption()) {
            break;
        }
    }
    if (caption.size() && !styleGiven)
        style |= WS_CAPTION;
    if (pointSize)
        style |= DS_SETFONT;

    std::vector<Control> controls;
    p.ExpectBlockBegin(keyword);
    while (!p.AcceptBlockEnd(keyword)) {
        const Token control = p.Next();
        if (control.kind != TokenKind::Identifier)
            RcParser::Fail(control, "expected a control statement but found " + control.Describe());
        controls.push_back(ParseControl(p, control, ex));
        if (controls.size() > 0xFFFF)
            RcParser::Fail(control, "too many controls in one dialog");
    }

    PayloadWriter w;
    w.U16(kDialogLayoutVersion);
    w.U16(ex ? kDialogFlagEx : 0);
    w.U32(style);
    w.U32(exStyle);
    w.U32(frame.helpId);
    for (std::int16_t v : frame.rect)
        w.I16(v);
    w.U32(menuId);
    w.U16(pointSize);
    w.U16(weight);
    w.U8(italic);
    w.Str(face);
    w.Str(caption);
    w.Str(className);
    w.U16(static_cast<std::uint16_t>(controls.size()));
    for (const Control& c : controls) {
        w.U32(c.id);
        w.U32(c.style);
        w.U32(c.exStyle);
        w.U32(c.helpId);
        for (std::int16_t v : c.rect)
            w.I16(v);
        w.Str(c.className);
        w.Str(c.text);
    }
    if (const ResourceItem* first = p.Image().Add(kTypeDialog, name.id, w.Take(), keyword.where))
        RcParser::Fail(keyword, "duplicate dialog id " + std::to_string(name.id) + ", first defined at " + first->file +
                                    ":" + std::to_string(first->line));
}

} // namespace

void RegisterDialog(RcParser& parser)
{
    parser.RegisterResourceStatement("DIALOG", ParseDialog);
    parser.RegisterResourceStatement("DIALOGEX", ParseDialog);
}

} // namespace rc
