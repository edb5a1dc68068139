// CMenu over QMenu: menu bars and pop-up menus built in code or loaded from a
// MENU resource; accelerator tables from ACCELERATORS resources. A chosen
// item sends WM_COMMAND with its id to the owner window. TrackPopupMenu is a
// modal loop and follows CModalScript::ChooseMenuItem under a script.
#pragma once

#include <afx/cobject.h>
#include <afx/cstring.h>
#include <afx/winmsg.h>
#include <platformui/platformui_export.h>

class QMenu;
class QAction;
class QObject;
class CWnd;

#define MF_INSERT 0x0000
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_HELP 0x4000
#define MFS_GRAYED 0x0003
#define MFS_CHECKED MF_CHECKED

#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008
#define TPM_TOPALIGN 0x0000
#define TPM_VCENTERALIGN 0x0010
#define TPM_BOTTOMALIGN 0x0020
#define TPM_NONOTIFY 0x0080
#define TPM_RETURNCMD 0x0100

// A pop-up appended or inserted with MF_POPUP belongs to its parent menu from
// then on: destroying the parent destroys it. A CMenu still attached to a menu
// that goes with its parent is left empty (m_hMenu null), never dangling.
class PLATFORMUI_EXPORT CMenu : public CObject {
    DECLARE_DYNCREATE(CMenu)
public:
    CMenu();
    // Destroys the menu it owns (a menu from Attach or FromHandle is not owned).
    ~CMenu() override;

    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }
    QMenu* GetQMenu() const;
    static CMenu* FromHandle(HMENU hMenu);
    // The handle of a Qt menu (the layer's use).
    static HMENU HandleOf(QMenu* menu);

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(UINT nIDResource);
    BOOL DestroyMenu();
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    // nIDNewItem is the command id, or the HMENU of a pop-up with MF_POPUP.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    // Return the previous state (MF_ENABLED/MF_GRAYED, MF_CHECKED/MF_UNCHECKED), or -1 when missing.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
    int GetMenuItemCount() const;
    // The command id at nPos; -1 for a pop-up, 0 for a separator.
    UINT GetMenuItemID(int nPos) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;
    CMenu* GetSubMenu(int nPos) const;
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
    // Shows the menu at screen point (x, y); the choice goes to pWnd as
    // WM_COMMAND, or is returned with TPM_RETURNCMD (0: dismissed).
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

    // The item of a command id (searching pop-ups) or position; null when missing.
    QAction* FindAction(UINT nItem, UINT nFlags) const;

private:
    friend class CMenuGuard;
    // Watches the Qt menu so that its destruction elsewhere empties this object.
    void Watch();
    void Unwatch();

    bool m_owned = false;
    QObject* m_guard = nullptr;
};

// Accelerator tables
SUITE_DECLARE_HANDLE(HACCEL);
#define FVIRTKEY 0x01
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

// Loads ACCELERATORS resource nID (searching the chain when hInstance is null); freed with the process.
PLATFORMUI_EXPORT HACCEL LoadAccelerators(HINSTANCE hInstance, UINT nID);
// A key message matching an entry becomes WM_COMMAND to hWnd; TRUE then.
PLATFORMUI_EXPORT int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg);
// Shift/Control/Alt state as GetKeyState reports it (high bit set when down).
PLATFORMUI_EXPORT short GetKeyState(int nVirtKey);
PLATFORMUI_EXPORT short GetAsyncKeyState(int nVirtKey);
