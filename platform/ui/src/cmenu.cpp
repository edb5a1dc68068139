/*
 * Wraps Qt menus behind the CMenu interface and implements accelerator tables and key-state
 * queries. An HMENU is simply the address of a QMenu, and each entry is a QAction whose data holds
 * the command id. A CMenu either owns its QMenu or borrows it, and a guard object parented to the
 * QMenu clears the CMenu when Qt destroys the menu first. Lookups go through FindAction, and
 * pop-ups are reached as CMenu objects through FromHandle, which keeps one wrapper per QMenu.
 * Menus and accelerator tables are built from little-endian resource data, and accelerator matches
 * are sent to the window as WM_COMMAND.
 */
#include <afx/cmenu.h>

#include <afx/afxres.h>
#include <afx/cmodalscript.h>
#include <afx/cwnd.h>

#include "cwnd_p.h"
#include "qtconv_p.h"
#include "wndhandle_p.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QThread>

#include <cstring>
#include <memory>
#include <vector>

IMPLEMENT_DYNCREATE(CMenu, CObject)

// A child of a Qt menu that tells the CMenu attached to it when the menu is
// destroyed by someone else (its parent menu), so the object forgets it.
class CMenuGuard : public QObject {
public:
    CMenuGuard(QMenu* menu, CMenu* owner) : QObject(menu), m_owner(owner) {}
    // Runs while the QMenu deletes its children. Clearing the handle here makes a later
    // DestroyMenu or ~CMenu return early instead of deleting the same menu twice.
    ~CMenuGuard() override
    {
        if (m_owner) {
            m_owner->m_hMenu = nullptr;
            m_owner->m_owned = false;
            m_owner->m_guard = nullptr;
        }
    }
    // Unwatch calls this before deleting the guard, so that the destructor leaves the CMenu's
    // fields alone.
    void Release() { m_owner = nullptr; }

private:
    CMenu* m_owner;
};

namespace {

// Object name by which FromHandle finds the holder. WrapperHolder has no Q_OBJECT macro, so a
// search by type alone could also match other QObject children, such as a CMenuGuard.
constexpr const char* kWrapper = "afxMenuWrapper";

QMenu* MenuOf(HMENU h)
{
    return reinterpret_cast<QMenu*>(h);
}

// "&Open\tCtrl+O": Qt shows the part after the tab as the shortcut text.
QString ItemText(LPCTSTR s)
{
    return afxui::QText(s);
}

// Keeps the wrapper CMenu of a Qt menu alive as long as the menu.
class WrapperHolder : public QObject {
public:
    WrapperHolder(QMenu* menu, std::unique_ptr<CMenu> wrapper) : QObject(menu), m_wrapper(std::move(wrapper))
    {
        setObjectName(kWrapper);
    }
    // The body runs before m_wrapper is destroyed, so ~CMenu finds no handle and does not touch
    // the menu that is being torn down. If the guard went first, the handle is already null and
    // Detach changes nothing.
    ~WrapperHolder() override { m_wrapper->Detach(); }
    CMenu* Get() const { return m_wrapper.get(); }

private:
    std::unique_ptr<CMenu> m_wrapper;
};

// Only MF_CHECKED makes an action checkable. Without it, an action that is already checkable is
// unchecked, while a plain one stays plain.
void ApplyFlags(QAction* action, UINT nFlags)
{
    action->setEnabled(!(nFlags & (MF_GRAYED | MF_DISABLED)));
    if (nFlags & MF_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
    } else if (action->isCheckable()) {
        action->setChecked(false);
    }
}

// Builds the action for a new entry but does not insert it; the caller does that. Returns null for
// a null pop-up handle or one that would make a menu contain itself.
QAction* MakeAction(QMenu* owner, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR text)
{
    if (nFlags & MF_SEPARATOR) {
        auto* sep = new QAction(owner);
        sep->setSeparator(true);
        return sep;
    }
    if (nFlags & MF_POPUP) {
        // With MF_POPUP the id argument carries the menu handle. The window flags are passed along
        // when the pop-up is reparented because QWidget's one-argument setParent resets them, and
        // the pop-up would become an embedded child widget.
        QMenu* sub = MenuOf(reinterpret_cast<HMENU>(nIDNewItem));
        if (!sub)
            return nullptr;
        // A menu cannot become a pop-up of itself or of one of its own pop-ups.
        for (QObject* o = owner; o; o = o->parent())
            if (o == sub)
                return nullptr;
        // The parent menu owns its pop-ups, as a destroyed menu destroys them.
        if (sub->parent() != owner)
            sub->setParent(owner, sub->windowFlags());
        sub->setTitle(ItemText(text));
        // This action belongs to the pop-up itself, so deleting the pop-up also removes its entry
        // from the parent menu.
        QAction* a = sub->menuAction();
        ApplyFlags(a, nFlags);
        return a;
    }
    auto* a = new QAction(ItemText(text), owner);
    a->setData(static_cast<uint>(nIDNewItem));
    ApplyFlags(a, nFlags);
    return a;
}

// Recursive reader of the RT_MENU payload.
struct MenuReader {
    // Read position; end is one past the last byte. Once ok turns false it stays false, so a
    // caller may make several reads and test it once.
    const BYTE* p;
    const BYTE* end;
    bool ok = true;

    std::uint16_t U16()
    {
        if (end - p < 2) {
            ok = false;
            return 0;
        }
        // Low byte first: the bytes 0x34 0x12 give 0x1234.
        const auto v = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
        p += 2;
        return v;
    }
    std::uint32_t U32()
    {
        // The low half is read in its own statement because the operands of | have no fixed
        // evaluation order, and each U16 call moves p.
        const std::uint32_t lo = U16();
        return lo | (static_cast<std::uint32_t>(U16()) << 16);
    }
    // A 16-bit byte count followed by that many bytes, with no terminator. A count that runs past
    // the end fails without reading the text.
    CString Str()
    {
        const std::uint16_t n = U16();
        if (end - p < n) {
            ok = false;
            return CString();
        }
        CString s(reinterpret_cast<const char*>(p), n);
        p += n;
        return s;
    }
    // Reads a count, then flags, id and text for each entry; a pop-up's own list follows directly
    // after its text. The depth limit bounds the recursion whatever the data says: the root list
    // is depth 0, and an entry at depth 17 fails the load.
    void Items(CMenu& menu, int depth)
    {
        const std::uint16_t count = U16();
        for (std::uint16_t i = 0; i < count && ok; ++i) {
            const std::uint16_t flags = U16();
            const std::uint32_t id = U32();
            const CString text = Str();
            if (!ok || depth > 16) {
                ok = false;
                return;
            }
            if (flags & 0x0010) {
                auto* sub = new CMenu;
                sub->CreatePopupMenu();
                // Even if the nested read fails, the pop-up is still appended below, so LoadMenu
                // frees it together with the root menu.
                Items(*sub, depth + 1);
                const HMENU h = sub->Detach(); // AppendMenu hands the Qt menu to its parent
                delete sub;
                menu.AppendMenu(MF_POPUP | (flags & 0x0003), reinterpret_cast<UINT_PTR>(h), text);
            } else if (flags & 0x0800) {
                menu.AppendMenu(MF_SEPARATOR);
            } else {
                menu.AppendMenu(MF_STRING | (flags & 0x000B), id, text);
            }
        }
    }
};

} // namespace

CMenu::CMenu() = default;

CMenu::~CMenu()
{
    // Deletes the Qt menu only if this object owns it; an attached menu is just no longer watched.
    DestroyMenu();
}

void CMenu::Watch()
{
    Unwatch();
    if (QMenu* menu = GetQMenu())
        m_guard = new CMenuGuard(menu, this);
}

void CMenu::Unwatch()
{
    // The guard is released before it is deleted; otherwise its destructor would reset m_hMenu and
    // m_owned, which Detach and DestroyMenu handle themselves.
    if (auto* guard = static_cast<CMenuGuard*>(m_guard)) {
        m_guard = nullptr;
        guard->Release();
        delete guard;
    }
}

QMenu* CMenu::GetQMenu() const
{
    return MenuOf(m_hMenu);
}

HMENU CMenu::HandleOf(QMenu* menu)
{
    return reinterpret_cast<HMENU>(menu);
}

// Repeated calls for the same menu return the same wrapper, which lives as long as the QMenu and
// must not be deleted by the caller. It is a separate object from the CMenu that created the menu.
CMenu* CMenu::FromHandle(HMENU hMenu)
{
    QMenu* menu = MenuOf(hMenu);
    if (!menu)
        return nullptr;
    if (auto* holder = menu->findChild<WrapperHolder*>(kWrapper, Qt::FindDirectChildrenOnly))
        return holder->Get();
    auto wrapper = std::make_unique<CMenu>();
    wrapper->Attach(hMenu);
    auto* holder = new WrapperHolder(menu, std::move(wrapper));
    return holder->Get();
}

BOOL CMenu::CreateMenu()
{
    return CreatePopupMenu();
}

BOOL CMenu::CreatePopupMenu()
{
    // An existing menu is kept; it has to be destroyed or detached before a new one can be
    // created.
    if (m_hMenu)
        return FALSE;
    auto* menu = new QMenu;
    m_hMenu = HandleOf(menu);
    m_owned = true;
    Watch();
    return TRUE;
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    const ResourceEntry* entry = AfxFindResource(AfxGetResourceHandle(), RT_MENU, nIDResource);
    if (!entry || m_hMenu)
        return FALSE;
    MenuReader reader{entry->data, entry->data + entry->size};
    if (reader.U16() != 1)
        return FALSE;
    CreateMenu();
    reader.Items(*this, 0);
    // A truncated or too deeply nested resource leaves no half-built menu: the object is empty
    // again and can be loaded anew.
    if (!reader.ok) {
        DestroyMenu();
        return FALSE;
    }
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // The pointer and ownership are copied and the fields cleared first, so the object is already
    // empty even when the deletion is deferred.
    QMenu* menu = GetQMenu();
    const bool owned = m_owned;
    Unwatch();
    m_hMenu = nullptr;
    m_owned = false;
    if (owned && menu != nullptr) {
        // A command chosen from the menu may end by destroying it (File >
        // Exit closes the frame that owns the menu bar) while Qt still works
        // in the menu's event handler: inside the event loop the menu goes
        // once that event has been handled. Its pop-ups, and the objects
        // attached to them, follow it.
        if (QThread::currentThread()->loopLevel() > 0) {
            menu->hide();
            menu->deleteLater();
        } else {
            delete menu;
        }
    }
    return TRUE;
}

// Borrows the menu: destroying this CMenu later leaves the Qt menu alive. Fails if a menu is
// already held or the handle is null.
BOOL CMenu::Attach(HMENU hMenu)
{
    if (m_hMenu || !hMenu)
        return FALSE;
    m_hMenu = hMenu;
    m_owned = false;
    Watch();
    return TRUE;
}

// Gives up the menu without deleting it. If this object owned it, the caller must now give it a
// parent or delete it, as MenuReader::Items does through AppendMenu.
HMENU CMenu::Detach()
{
    const HMENU h = m_hMenu;
    Unwatch();
    m_hMenu = nullptr;
    m_owned = false;
    return h;
}

// Appending a pop-up reparents the QMenu but does not change the CMenu that created it. If that
// CMenu still owns the menu, its destructor deletes the pop-up and the entry vanishes, so detach
// it first.
BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    QMenu* menu = GetQMenu();
    if (!menu)
        return FALSE;
    QAction* a = MakeAction(menu, nFlags, nIDNewItem, lpszNewItem);
    if (!a)
        return FALSE;
    menu->addAction(a);
    return TRUE;
}

// By position, looks only in this menu and returns null when out of range; a position of -1 cast
// to UINT is out of range too. By command, searches depth first through the pop-ups and returns
// the first match.
QAction* CMenu::FindAction(UINT nItem, UINT nFlags) const
{
    QMenu* menu = GetQMenu();
    if (!menu)
        return nullptr;
    const auto actions = menu->actions();
    if (nFlags & MF_BYPOSITION)
        return nItem < static_cast<UINT>(actions.size()) ? actions[static_cast<qsizetype>(nItem)] : nullptr;
    // An entry that opens a pop-up is never matched by id itself; only its contents are searched.
    // The isValid test keeps actions without an id from matching a search for 0, since toUInt
    // would give 0 for them.
    for (QAction* a : actions) {
        if (QMenu* sub = a->menu()) {
            CMenu* subMenu = FromHandle(HandleOf(sub));
            if (QAction* found = subMenu->FindAction(nItem, nFlags))
                return found;
        } else if (!a->isSeparator() && a->data().isValid() && a->data().toUInt() == nItem) {
            return a;
        }
    }
    return nullptr;
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    QMenu* menu = GetQMenu();
    if (!menu)
        return FALSE;
    // With no entry to insert before, either because the position is -1 or because the lookup
    // fails, insertAction gets null and appends to this menu.
    QAction* before = nPosition == static_cast<UINT>(-1) ? nullptr : FindAction(nPosition, nFlags);
    // A lookup by command may hit an entry in a nested pop-up, so the new action must go into the
    // menu that lists it. A plain action's parent is that menu; a pop-up's action has the pop-up
    // as parent, which does not list it, so the walk goes on to the next menu up.
    QMenu* owner = menu;
    if (before)
        for (QObject* o = before->parent(); o; o = o->parent())
            if (auto* m = qobject_cast<QMenu*>(o); m && m->actions().contains(before)) {
                owner = m;
                break;
            }
    QAction* a = MakeAction(owner, nFlags & ~MF_BYPOSITION, nIDNewItem, lpszNewItem);
    if (!a)
        return FALSE;
    owner->insertAction(before, a);
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    QAction* a = FindAction(nPosition, nFlags);
    if (!a)
        return FALSE;
    if (nFlags & MF_SEPARATOR) {
        a->setSeparator(true);
        return TRUE;
    }
    // A null text keeps the current caption.
    if (lpszNewItem)
        a->setText(ItemText(lpszNewItem));
    if (!(nFlags & MF_POPUP))
        a->setData(static_cast<uint>(nIDNewItem));
    ApplyFlags(a, nFlags);
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    QAction* a = FindAction(nPosition, nFlags);
    if (!a)
        return FALSE;
    // Deleting the pop-up takes its menuAction along. Its FromHandle wrapper goes too, so pointers
    // obtained from GetSubMenu become invalid.
    if (QMenu* sub = a->menu())
        delete sub;
    else
        delete a;
    return TRUE;
}

// Unlike DeleteMenu, this deletes nothing: a pop-up stays a Qt child of its menu, and its wrapper
// stays valid until that menu is destroyed.
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    QAction* a = FindAction(nPosition, nFlags);
    if (!a)
        return FALSE;
    if (QMenu* menu = GetQMenu())
        menu->removeAction(a);
    return TRUE;
}

// nEnable carries both the lookup mode and the new state. Returns the previous state, or -1 cast
// to UINT if there is no such entry.
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    QAction* a = FindAction(nIDEnableItem, nEnable);
    if (!a)
        return static_cast<UINT>(-1);
    const UINT old = a->isEnabled() ? MF_ENABLED : MF_GRAYED;
    a->setEnabled(!(nEnable & (MF_GRAYED | MF_DISABLED)));
    return old;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    QAction* a = FindAction(nIDCheckItem, nCheck);
    if (!a)
        return static_cast<UINT>(-1);
    const UINT old = a->isChecked() ? MF_CHECKED : MF_UNCHECKED;
    // Only a checkable action can hold a check, so this comes before setChecked.
    a->setCheckable(true);
    a->setChecked((nCheck & MF_CHECKED) != 0);
    return old;
}

// Checks nIDItem and unchecks the rest of the range: for 10 to 12 with item 11, 10 and 12 are
// cleared. Ids that are not in the menu are skipped, and an nIDItem outside the range clears the
// whole range.
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    for (UINT id = nIDFirst; id <= nIDLast; ++id)
        CheckMenuItem(id, (nFlags & MF_BYPOSITION) | (id == nIDItem ? MF_CHECKED : MF_UNCHECKED));
    return TRUE;
}

int CMenu::GetMenuItemCount() const
{
    QMenu* menu = GetQMenu();
    return menu ? static_cast<int>(menu->actions().size()) : -1;
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    QAction* a = FindAction(static_cast<UINT>(nPos), MF_BYPOSITION);
    if (!a || a->menu())
        return static_cast<UINT>(-1);
    // A separator reports 0, whereas a pop-up or an invalid position reports -1 cast to UINT.
    return a->isSeparator() ? 0 : a->data().toUInt();
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    QAction* a = FindAction(nID, nFlags);
    if (!a)
        return static_cast<UINT>(-1);
    UINT state = 0;
    if (!a->isEnabled())
        state |= MF_GRAYED;
    if (a->isChecked())
        state |= MF_CHECKED;
    if (a->isSeparator())
        state |= MF_SEPARATOR;
    // A pop-up's entry count goes in from bit 8 up: three entries add 0x300.
    if (QMenu* sub = a->menu())
        state |= MF_POPUP | (static_cast<UINT>(sub->actions().size()) << 8);
    return state;
}

// The length returned is in UTF-8 bytes, not characters, so "é" counts as 2. A missing entry gives
// an empty string and 0.
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    QAction* a = FindAction(nIDItem, nFlags);
    const QByteArray bytes = a ? a->text().toUtf8() : QByteArray();
    rString = CString(bytes.constData(), static_cast<int>(bytes.size()));
    return rString.GetLength();
}

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    CString s;
    GetMenuString(nIDItem, s, nFlags);
    // Without a usable buffer the full length is returned, so a caller can measure first.
    // Otherwise the text is cut to leave room for the terminator: "Open" with nMaxCount 3 stores
    // "Op" and returns 2.
    if (!lpString || nMaxCount <= 0)
        return s.GetLength();
    const int n = std::min(s.GetLength(), nMaxCount - 1);
    std::memcpy(lpString, static_cast<LPCTSTR>(s), static_cast<std::size_t>(n));
    lpString[n] = '\0';
    return n;
}

// The result belongs to the Qt pop-up, not to the caller. An entry without a pop-up gives null.
CMenu* CMenu::GetSubMenu(int nPos) const
{
    QAction* a = FindAction(static_cast<UINT>(nPos), MF_BYPOSITION);
    return a && a->menu() ? FromHandle(HandleOf(a->menu())) : nullptr;
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos)
{
    QAction* a = FindAction(uItem, fByPos ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!a || !GetQMenu())
        return FALSE;
    GetQMenu()->setDefaultAction(a);
    return TRUE;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT)
{
    QMenu* menu = GetQMenu();
    if (!menu)
        return FALSE;
    // 0 means that nothing was chosen, as when the menu is dismissed.
    UINT chosen = 0;
    if (CModalScript::IsActive()) {
        // An active script supplies the choice in place of the user, so exec, which blocks until
        // the menu closes, is not entered.
        chosen = CModalScript::OnPopupMenu(this);
    } else {
        QAction* a = menu->exec(QPoint(x, y));
        chosen = a && !a->menu() && !a->isSeparator() ? a->data().toUInt() : 0;
    }
    // With TPM_RETURNCMD the caller gets the id and no message is posted. Otherwise the command is
    // posted, so it runs after this call returns, and the result is TRUE even if nothing was
    // chosen.
    if (nFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    if (chosen && pWnd && !(nFlags & TPM_NONOTIFY))
        pWnd->PostMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Accelerators

namespace {

struct Accel {
    std::uint16_t flags;
    // Compared with wParam: of a key-down message if flags has FVIRTKEY, otherwise of WM_CHAR.
    std::uint16_t key;
    std::uint32_t cmd;
};

struct AccelTable {
    std::vector<Accel> entries;
};

// An HACCEL is the address of a table held here. The unique_ptr keeps that address stable when the
// vector grows, and tables stay until the program ends.
std::vector<std::unique_ptr<AccelTable>>& Tables()
{
    static std::vector<std::unique_ptr<AccelTable>> tables;
    return tables;
}

} // namespace

HACCEL LoadAccelerators(HINSTANCE hInstance, UINT nID)
{
    const ResourceEntry* entry = AfxFindResource(hInstance, RT_ACCELERATOR, nID);
    if (!entry || entry->size < 4)
        return nullptr;
    const BYTE* p = entry->data;
    const auto rd16 = [](const BYTE* q) { return static_cast<std::uint16_t>(q[0] | (q[1] << 8)); };
    if (rd16(p) != 1)
        return nullptr;
    const std::uint16_t count = rd16(p + 2);
    // A 4-byte header plus 8 bytes per entry: a count of 3 needs at least 28 bytes. This check is
    // what keeps the reads in the loop within the resource.
    if (entry->size < 4u + 8u * count)
        return nullptr;
    auto table = std::make_unique<AccelTable>();
    for (std::uint16_t i = 0; i < count; ++i) {
        const BYTE* e = p + 4 + 8 * i;
        table->entries.push_back(
            Accel{rd16(e), rd16(e + 2),
                  static_cast<std::uint32_t>(rd16(e + 4)) | (static_cast<std::uint32_t>(rd16(e + 6)) << 16)});
    }
    Tables().push_back(std::move(table));
    return reinterpret_cast<HACCEL>(Tables().back().get());
}

// The keys' state as of the input event being handled (the one the window
// system delivered last), as a message handler sees it: a key combination
// typed fast has often been released at the server by the time its key press
// is handled, so the live state would miss its modifiers.
short GetKeyState(int nVirtKey)
{
    const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
    bool down = false;
    switch (nVirtKey) {
    case VK_SHIFT: down = mods & Qt::ShiftModifier; break;
    case VK_CONTROL: down = mods & Qt::ControlModifier; break;
    case VK_MENU: down = mods & Qt::AltModifier; break;
    case VK_LBUTTON: down = QGuiApplication::mouseButtons() & Qt::LeftButton; break;
    case VK_RBUTTON: down = QGuiApplication::mouseButtons() & Qt::RightButton; break;
    default: break;
    }
    // The top bit makes the short negative, which is why TranslateAccelerator tests for < 0. Keys
    // not listed above read as up.
    return down ? static_cast<short>(0x8000) : 0;
}

// The keys' state at the server now.
short GetAsyncKeyState(int nVirtKey)
{
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    bool down = false;
    switch (nVirtKey) {
    case VK_SHIFT: down = mods & Qt::ShiftModifier; break;
    case VK_CONTROL: down = mods & Qt::ControlModifier; break;
    case VK_MENU: down = mods & Qt::AltModifier; break;
    // Mouse buttons get the state as of the last input event, not a live query.
    default: return GetKeyState(nVirtKey);
    }
    return down ? static_cast<short>(0x8000) : 0;
}

// Returns TRUE once an entry matches and its command has been sent; the first match in table order
// wins.
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg)
{
    auto* table = reinterpret_cast<AccelTable*>(hAccTable);
    if (!table || !lpMsg ||
        (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN && lpMsg->message != WM_CHAR))
        return FALSE;
    // A window under a modal box takes no commands.
    if (afxui::IsUnderModalBox(hWnd))
        return FALSE;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    for (const Accel& a : table->entries) {
        bool match = false;
        // Modifiers must match exactly: an entry with only FCONTROL does not fire while Shift is
        // also down. Character entries ignore the modifiers and match only WM_CHAR, so a key press
        // and the character it produces cannot both trigger the same entry.
        if (a.flags & FVIRTKEY) {
            match = lpMsg->message != WM_CHAR && a.key == lpMsg->wParam && shift == ((a.flags & FSHIFT) != 0) &&
                    control == ((a.flags & FCONTROL) != 0) && alt == ((a.flags & FALT) != 0);
        } else {
            match = lpMsg->message == WM_CHAR && a.key == lpMsg->wParam;
        }
        // SendMessage returns only after the command has been handled. The 1 in the high word
        // marks it as coming from an accelerator; menu commands carry 0.
        if (match) {
            ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
            return TRUE;
        }
    }
    return FALSE;
}
