// Resource scripts with dialogs, menus and accelerators: the compiler's
// payloads and messages, and the run time's menus and accelerators from the
// compiled test library.
#include "uitestutil.h"

#include <afx/cmenu.h>
#include <afx/cmodalscript.h>

#include "rcparser.h"
#include "resformat.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Compiles text; returns the error message or "" and leaves the image.
std::string Compile(const std::string& text, rc::ResourceImage& image)
{
    // Only rc::RcError becomes a message; an exception of another type would leave this helper and
    // fail the calling test.
    try {
        rc::RcParser parser(image);
        parser.ParseText(text, "test.rc");
    } catch (const rc::RcError& e) {
        return e.Message();
    }
    // Success is the empty string, so a test that compares the result with "" prints the parser's
    // own message when a script unexpectedly fails.
    return {};
}

// The part of a compiled control that the tests compare. Controls() skips the other fixed fields
// of the record, so the extended style given to control 8 below, for example, is not checked.
struct Control {
    std::uint32_t id;
    std::uint32_t style;
    std::string cls;
    std::string text;
};

// The controls of a compiled dialog (layout in resformat.h).
std::vector<Control> Controls(const rc::ResourceItem& item, std::string* caption = nullptr)
{
    // The payload is walked by one running offset. The fixed header adds up to 33 bytes, so the
    // first length-prefixed string starts at offset 33. The walk does no size checks and relies on
    // a complete payload with this layout.
    const std::uint8_t* p = item.data.data();
    std::size_t at = 2 + 2 + 4 + 4 + 4 + 8 + 4 + 2 + 2 + 1;
    // Reads a 16-bit little-endian length and that many bytes, without a terminator, then moves
    // the offset past both: "OK" takes 4 bytes. Since it advances shared state, the calls must
    // follow the stored order.
    const auto str = [&] {
        const std::uint16_t n = rc::ReadLE16(p + at);
        std::string s(reinterpret_cast<const char*>(p + at + 2), n);
        at += 2 + n;
        return s;
    };
    // Strings have variable length, so the ones the tests don't use must still be read to find
    // where the next field starts.
    str(); // face
    const std::string cap = str();
    if (caption)
        *caption = cap;
    str(); // class
    const std::uint16_t count = rc::ReadLE16(p + at);
    at += 2;
    std::vector<Control> controls;
    for (std::uint16_t i = 0; i < count; ++i) {
        Control c;
        // A record has 24 fixed bytes (4 * 4 + 8) with the id at 0 and the style at 4, followed by
        // the class and the text. With "BUTTON" and "OK" it is 24 + 8 + 4 = 36 bytes long.
        c.id = rc::ReadLE32(p + at);
        c.style = rc::ReadLE32(p + at + 4);
        at += 4 * 4 + 8;
        c.cls = str();
        c.text = str();
        controls.push_back(c);
    }
    return controls;
}

TEST(RcDialog, StatementsGiveClassesAndDefaultStyles)
{
    rc::ResourceImage image;
    ASSERT_EQ(Compile(R"(
#define IDD 10
IDD DIALOG 0, 0, 100, 50
CAPTION "Hello"
BEGIN
    LTEXT "L", -1, 0, 0, 10, 10
    EDITTEXT 5, 0, 0, 10, 10, ES_AUTOHSCROLL | NOT WS_BORDER
    DEFPUSHBUTTON "OK", IDOK, 0, 0, 10, 10
    AUTORADIOBUTTON "R", 6, 0, 0, 10, 10, WS_GROUP
    CONTROL "C", 7, button, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 0, 10, 10
    CONTROL "", 8, "SysListView32", LVS_REPORT, 0, 0, 10, 10, WS_EX_CLIENTEDGE
    COMBOBOX 9, 0, 0, 10, 40, CBS_DROPDOWNLIST
    ICON 300, 11, 0, 0
    COMBOBOX 12, 0, 0, 10, 40, CBS_DROPDOWN | WS_VSCROLL
    COMBOBOX 13, 0, 0, 10, 40
END)",
                      image),
              "");
    // The script names the dialog IDD, which its own #define makes 10, so finding it under 10 also
    // shows that the symbol was replaced.
    const rc::ResourceItem* item = image.Find(rc::kTypeDialog, 10);
    ASSERT_NE(item, nullptr);
    std::string caption;
    const auto controls = Controls(*item, &caption);
    EXPECT_EQ(caption, "Hello");
    // Must stop the test on a mismatch, because the loop below indexes expected by the number of
    // controls found and a larger count would read past the array.
    ASSERT_EQ(controls.size(), 10u);
    // No statement in the script names these two styles, so finding them in each control shows
    // that the compiler adds them.
    const std::uint32_t base = WS_CHILD | WS_VISIBLE;
    struct Expect {
        std::uint32_t id;
        std::uint32_t style;
        const char* cls;
        const char* text;
    };
    // Rows are in script order. The id -1 is stored as 0xFFFFFFFF, NOT WS_BORDER takes a default
    // style away from the edit box, the unquoted class word button comes out as "BUTTON", and an
    // icon's resource id 300 becomes the text "#300".
    const Expect expected[] = {
        {0xFFFFFFFFu, base | SS_LEFT | WS_GROUP, "STATIC", "L"},
        {5, base | ES_LEFT | WS_TABSTOP | ES_AUTOHSCROLL, "EDIT", ""},
        {IDOK, base | BS_DEFPUSHBUTTON | WS_TABSTOP, "BUTTON", "OK"},
        {6, base | BS_AUTORADIOBUTTON | WS_GROUP, "BUTTON", "R"},
        {7, base | BS_AUTOCHECKBOX | WS_TABSTOP, "BUTTON", "C"},
        {8, base | LVS_REPORT, "SysListView32", ""},
        {9, base | CBS_DROPDOWNLIST | WS_TABSTOP, "COMBOBOX", ""},
        {11, base | SS_ICON, "STATIC", "#300"},
        // A drop-down's kind replaces the default simple one (or-ed, it would be a drop-down list).
        {12, base | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, "COMBOBOX", ""},
        {13, base | CBS_SIMPLE | WS_TABSTOP, "COMBOBOX", ""},
    };
    for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i].id, expected[i].id) << i;
        EXPECT_EQ(controls[i].style, expected[i].style) << i;
        EXPECT_EQ(controls[i].cls, expected[i].cls) << i;
        EXPECT_EQ(controls[i].text, expected[i].text) << i;
    }
}

// Each script holds one mistake, and the test looks for a characteristic fragment of the message
// rather than the whole wording, so text around the fragment may change freely.
TEST(RcDialog, MistakesAreReportedWithTheirLine)
{
    struct Case {
        const char* script;
        const char* message;
    };
    // The rows cover dialogs first, then menus, accelerators and a file reference. The first gives
    // three of a dialog's four numbers, so the parser meets BEGIN where it wants a comma; the last
    // relies on no file of that name existing.
    const Case cases[] = {
        {"1 DIALOG 0, 0, 10 BEGIN END", "expected ','"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\nLTEXT \"x\", 1, 0, 0, 5, 5, WS_NOPE\nEND", "undefined symbol 'WS_NOPE'"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\nSLIDER 1, 0, 0, 5, 5\nEND", "unknown control statement 'SLIDER'"},
        {"1 DIALOG 0, 0, 10, 10 FONT 0, \"x\" BEGIN END", "font size 0 is out of range"},
        {"1 DIALOG 0, 0, 10, 10 BEGIN\n", "missing END"},
        {"1 DIALOG 0,0,1,1 BEGIN END\n1 DIALOG 0,0,1,1 BEGIN END", "duplicate dialog id 1"},
        {"1 MENU BEGIN MENUITEM \"x\" END", "expected ',' and the command id"},
        {"1 MENU BEGIN POPUP \"x\" BEGIN THING END END", "expected MENUITEM or POPUP"},
        {"1 ACCELERATORS BEGIN \"ab\", 5 END", "must be one character"},
        {"1 ACCELERATORS BEGIN 65, 5, CONTROL END", "SHIFT, CONTROL and ALT need VIRTKEY"},
        {"1 ACCELERATORS BEGIN \"^C\", 5, VIRTKEY END", "cannot be VIRTKEY"},
        {"1 BITMAP \"no-such-file.bmp\"", "cannot open"},
    };
    for (const Case& c : cases) {
        // A fresh image for each case matters because the scripts reuse id 1: a dialog left over
        // from an earlier case could otherwise bring up the duplicate id message.
        rc::ResourceImage image;
        const std::string message = Compile(c.script, image);
        // A script that wrongly compiles fails here too, since its empty message contains none of
        // the fragments.
        EXPECT_NE(message.find(c.message), std::string::npos) << c.script << "\n  got: " << message;
    }
}

TEST(RcMenu, LoadedMenuHasItemsStatesAndPopups)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    // The id tells the kinds of item apart: a pop-up answers -1 and a separator 0, while a command
    // answers its own id.
    EXPECT_EQ(menu.GetMenuItemID(0), static_cast<UINT>(-1)) << "a pop-up";
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->GetMenuItemCount(), 3);
    EXPECT_EQ(file->GetMenuItemID(0), static_cast<UINT>(ID_FILE_HELLO));
    EXPECT_EQ(file->GetMenuItemID(1), 0u) << "a separator";
    CString text;
    file->GetMenuString(ID_FILE_HELLO, text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Hello\tCtrl+H");
    // These lookups start at the top menu although the items sit in one of its pop-ups, so a
    // search by command has to descend. The mask leaves out other state bits that may be set.
    EXPECT_EQ(menu.GetMenuState(ID_EDIT_THING, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(menu.GetMenuState(ID_VIEW_OTHER, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    // EnableMenuItem returns the state from before the call, hence MF_GRAYED here; the next line
    // shows that the change took effect.
    EXPECT_EQ(menu.EnableMenuItem(ID_EDIT_THING, MF_ENABLED), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(menu.GetMenuState(ID_EDIT_THING, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST(RcMenu, PopupMenuChoiceIsScriptedAndGrayedItemsCannotBeChosen)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
    CMenu* edit = menu.GetSubMenu(1);
    CModalScript script;
    // Choices are queued before any menu opens, and each TrackPopupMenu call below takes the next
    // one. The order therefore decides which call gets the enabled item and which the grayed one.
    script.ChooseMenuItem(ID_VIEW_OTHER);
    script.ChooseMenuItem(ID_EDIT_THING);
    // With TPM_RETURNCMD the chosen id is the return value, so no owner window is needed to
    // receive a command and 0 means nothing was chosen.
    EXPECT_EQ(edit->TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), static_cast<BOOL>(ID_VIEW_OTHER));
    EXPECT_EQ(edit->TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 0) << "grayed";
    EXPECT_EQ(edit->TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 0) << "nothing queued: dismissed";
    // The script records the item texts of each menu shown, including those where the choice was
    // refused or missing, so three calls leave three entries. The index [0][1] is the second item
    // of the first menu.
    ASSERT_EQ(script.GetMenus().size(), 3u);
    EXPECT_STREQ(script.GetMenus()[0][1], "&Other");
}

// A pop-up appended to a menu belongs to it: destroying the parent destroys
// the pop-up, whether its CMenu was detached (no leak) or is still attached
// (emptied, no second destruction); a pop-up destroyed first leaves the parent.
TEST(CMenuPopups, ParentMenuOwnsAppendedPopups)
{
    enum class Sub { Detached, AttachedOutlivesParent, AttachedDestroyedFirst };
    for (const Sub how : {Sub::Detached, Sub::AttachedOutlivesParent, Sub::AttachedDestroyedFirst}) {
        SCOPED_TRACE(static_cast<int>(how));
        // Both menus are held by pointer so that each case can decide which CMenu is destroyed
        // first, instead of leaving it to scope order.
        auto parent = std::make_unique<CMenu>();
        ASSERT_TRUE(parent->CreatePopupMenu());
        auto sub = std::make_unique<CMenu>();
        ASSERT_TRUE(sub->CreatePopupMenu());
        ASSERT_TRUE(sub->AppendMenu(MF_STRING, ID_FILE_HELLO, "&Hello"));
        // Taken before Detach, after which sub no longer leads to the menu. A QPointer turns null
        // when its object is deleted, which lets the test observe the destruction without touching
        // freed memory.
        const QPointer<QMenu> subMenu = sub->GetQMenu();
        const HMENU hSub = how == Sub::Detached ? sub->Detach() : sub->GetSafeHmenu();
        ASSERT_TRUE(parent->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), "&File"));
        ASSERT_EQ(parent->GetMenuItemCount(), 1);
        ASSERT_NE(parent->GetSubMenu(0), nullptr);
        EXPECT_EQ(parent->GetSubMenu(0)->GetMenuItemID(0), static_cast<UINT>(ID_FILE_HELLO));
        if (how == Sub::AttachedDestroyedFirst) {
            sub.reset();
            EXPECT_TRUE(subMenu.isNull());
            EXPECT_EQ(parent->GetMenuItemCount(), 0) << "the destroyed pop-up left its parent";
            parent.reset();
            continue;
        }
        parent.reset();
        EXPECT_TRUE(subMenu.isNull()) << "the parent destroyed its pop-up";
        // Null for two different reasons: in the detached case sub gave its handle away earlier,
        // and in the attached case the parent's destruction emptied it.
        EXPECT_EQ(sub->GetSafeHmenu(), nullptr);
        EXPECT_FALSE(sub->DestroyMenu()) << "nothing left to destroy";
    }
}

TEST(CMenuPopups, InsertedPopupBelongsToTheMenuItJoinsAndCyclesAreRefused)
{
    CMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    CMenu file;
    ASSERT_TRUE(file.CreatePopupMenu());
    ASSERT_TRUE(file.AppendMenu(MF_STRING, ID_FILE_HELLO, "&Hello"));
    ASSERT_TRUE(bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File"));
    CMenu recent;
    ASSERT_TRUE(recent.CreatePopupMenu());
    const QPointer<QMenu> recentMenu = recent.GetQMenu();
    // Inserted before an item of the File pop-up: it joins that pop-up.
    ASSERT_TRUE(
        bar.InsertMenu(ID_FILE_HELLO, MF_BYCOMMAND | MF_POPUP, reinterpret_cast<UINT_PTR>(recent.Detach()), "&Recent"));
    CMenu* fileMenu = bar.GetSubMenu(0);
    ASSERT_NE(fileMenu, nullptr);
    // The two items are Hello and the pop-up inserted before it. Although InsertMenu was called on
    // the bar, the bar itself still has File as its first pop-up.
    ASSERT_EQ(fileMenu->GetMenuItemCount(), 2);
    EXPECT_EQ(recentMenu->parent(), fileMenu->GetQMenu());
    // Neither a menu nor its ancestor can become its own pop-up.
    EXPECT_FALSE(fileMenu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(bar.GetSafeHmenu()), "loop"));
    EXPECT_FALSE(bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(bar.GetSafeHmenu()), "self"));
    // Destruction goes down two levels: the bar takes File with it, and File takes Recent, which
    // is what the null pointer below shows.
    EXPECT_TRUE(bar.DestroyMenu());
    EXPECT_TRUE(recentMenu.isNull());
}

// A window whose message map answers one command the way the programs'
// windows do (ON_COMMAND).
class CAccelCommandTarget : public CWnd {
public:
    // Counts handler calls, so the test can tell one delivery from none or two.
    int m_nOther = 0;

protected:
    void OnViewOther() { ++m_nOther; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAccelCommandTarget, CWnd)
    ON_COMMAND(ID_VIEW_OTHER, OnViewOther)
END_MESSAGE_MAP()

// An accelerator's command (high word 1) reaches the ON_COMMAND handler as a
// menu's does.
TEST(RcAccelerators, KeysReachTheCommandHandlers)
{
    CAccelCommandTarget target;
    ASSERT_TRUE(target.CreateEx(0, nullptr, "t", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    const HACCEL table = LoadAccelerators(nullptr, IDR_MAINFRAME);
    ASSERT_NE(table, nullptr);
    MSG f5{target.m_hWnd, WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
    // The command is delivered before the call returns, so the count can be checked at once
    // without running an event loop.
    EXPECT_TRUE(TranslateAccelerator(target.m_hWnd, table, &f5));
    EXPECT_EQ(target.m_nOther, 1);
    // The same command with a high word of 0, as a menu sends it; it must raise the count from 1
    // to 2 through the same handler.
    target.SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_OTHER, 0), 0);
    EXPECT_EQ(target.m_nOther, 2);
    target.DestroyWindow();
}

TEST(RcAccelerators, KeysBecomeCommands)
{
    // Catches commands one step earlier than a message map would: OnCommand sees the raw
    // WM_COMMAND parameters, and returning TRUE reports the command as handled.
    class CTarget : public CWnd {
    public:
        UINT last = 0;
        BOOL OnCommand(WPARAM wParam, LPARAM) override
        {
            last = LOWORD(wParam);
            return TRUE;
        }
    } target;
    ASSERT_TRUE(target.CreateEx(0, nullptr, "t", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    const HACCEL table = LoadAccelerators(nullptr, IDR_MAINFRAME);
    ASSERT_NE(table, nullptr);
    MSG f5{target.m_hWnd, WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
    EXPECT_TRUE(TranslateAccelerator(target.m_hWnd, table, &f5));
    EXPECT_EQ(target.last, static_cast<UINT>(ID_VIEW_OTHER));
    // Cleared so that the check after the H key can't be misled by the id that F5 left behind.
    target.last = 0;
    MSG h{target.m_hWnd, WM_KEYDOWN, 'H', 0, 0, {0, 0}};
    EXPECT_FALSE(TranslateAccelerator(target.m_hWnd, table, &h)) << "needs Ctrl";
    EXPECT_EQ(target.last, 0u);
}

} // namespace
