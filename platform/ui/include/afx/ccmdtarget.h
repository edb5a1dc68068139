// CCmdTarget and message maps. A class with DECLARE_MESSAGE_MAP lists its
// handlers between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP; each entry records
// the message (or command id range and notification code), the handler's
// signature and the handler. Lookup walks the class's map, then its base
// class's, so derived classes override entries of their bases.
#pragma once

#include <afx/cobject.h>
#include <afx/crect.h>
#include <afx/winmsg.h>
#include <platformui/platformui_export.h>

// Ties message numbers to member functions through static tables. The ON_ macros each build one
// AFX_MSGMAP_ENTRY, BEGIN_MESSAGE_MAP and END_MESSAGE_MAP wrap the entries in a function-local
// array, and AFX_MSGMAP links that array to the base class's map. A sender starts from the
// object's virtual GetMessageMap, searches with AfxFindMessageEntry, and steps to the base through
// pfnGetBaseMap. Each handler is stored as a CCmdTarget member pointer in a union, so nSig must be
// consulted before the call. Adding a handler shape means extending the enum, the union, a macro
// and the dispatching code together.
class CCmdTarget;
class CCmdUI;
class CDC;
class CScrollBar;
class CWnd;
struct DRAWITEMSTRUCT;

#define afx_msg

// Handler signatures; the entry's nSig says which member of AFX_PMSGFN is set.
enum AfxSig : UINT {
    // Marks the entry that END_MESSAGE_MAP appends, so a table needs no stored length. The other
    // values count up from it: AfxSig_v is 1, AfxSig_bu is 2 and AfxSig_vDIS is 27. Inserting a
    // value in the middle renumbers the later ones, and every module holding message maps must
    // then be rebuilt together with the library.
    AfxSig_end = 0,
    AfxSig_v,        // void ()
    // Takes the same UINT argument as AfxSig_u but returns a BOOL, so the two need separate
    // values: the dispatcher has to know whether there is a result to read.
    AfxSig_bu,       // BOOL (UINT): ON_COMMAND_EX
    AfxSig_u,        // void (UINT): command ranges
    AfxSig_cmdui,    // void (CCmdUI*)
    // The header comes first and the result pointer second, the reverse of the field order in
    // AFX_NOTIFY, so a dispatcher must pass the fields by name and not by position.
    AfxSig_notify,   // void (NMHDR*, LRESULT*)
    AfxSig_notifyu,  // void (UINT, NMHDR*, LRESULT*)
    AfxSig_notifyex, // BOOL (UINT, NMHDR*, LRESULT*)
    AfxSig_lwl,      // LRESULT (WPARAM, LPARAM)
    AfxSig_icreate,  // int (LPCREATESTRUCT)
    AfxSig_vuii,     // void (UINT, int, int): WM_SIZE
    AfxSig_vii,      // void (int, int): WM_MOVE
    AfxSig_vtimer,   // void (UINT_PTR)
    AfxSig_vup,      // void (UINT, CPoint): mouse buttons and moves
    AfxSig_vuuu,     // void (UINT, UINT, UINT): keys and characters
    AfxSig_bWuu,     // BOOL (CWnd*, UINT, UINT): WM_SETCURSOR
    AfxSig_bD,       // BOOL (CDC*): WM_ERASEBKGND
    AfxSig_vW,       // void (CWnd*): focus
    AfxSig_vWp,      // void (CWnd*, CPoint): WM_CONTEXTMENU
    AfxSig_vb,       // void (BOOL): WM_ENABLE
    AfxSig_vbu,      // void (BOOL, UINT): WM_SHOWWINDOW
    AfxSig_vuuS,     // void (UINT, UINT, CScrollBar*): scrolling
    // The wheel distance is a signed short, because turning the wheel the other way gives a
    // negative value; reading it as unsigned would turn -120 into 65416.
    AfxSig_busp,     // BOOL (UINT, short, CPoint): WM_MOUSEWHEEL
    AfxSig_hDWu,     // HBRUSH (CDC*, CWnd*, UINT): WM_CTLCOLOR
    // Has no CWnd* argument, unlike AfxSig_hDWu: a reflected message is handled by the control
    // being coloured, so the handler's own object is that window.
    AfxSig_hDu,      // HBRUSH (CDC*, UINT): reflected WM_CTLCOLOR
    AfxSig_vmmi,     // void (MINMAXINFO*)
    AfxSig_vwp,      // void (WPARAM, LPARAM) kept for completeness of ON_MESSAGE_VOID
    AfxSig_vDIS,     // void (int, DRAWITEMSTRUCT*): WM_DRAWITEM
};

// The handler of an entry, stored as the member of its signature.
union AFX_PMSGFN {
    // Shared by every handler without arguments or result: ON_COMMAND, ON_CONTROL,
    // ON_CONTROL_REFLECT and the WM_DESTROY, WM_CLOSE and WM_PAINT macros all fill this member.
    void (CCmdTarget::*pfn_v)();
    // The pointers are typed for CCmdTarget although the handlers belong to derived classes.
    // Calling one is valid only on an object that really is of the class whose map holds the
    // entry, or derived from it; on another object the behaviour is undefined.
    BOOL (CCmdTarget::*pfn_bu)(UINT);
    void (CCmdTarget::*pfn_u)(UINT);
    void (CCmdTarget::*pfn_cmdui)(CCmdUI*);
    void (CCmdTarget::*pfn_notify)(NMHDR*, LRESULT*);
    void (CCmdTarget::*pfn_notifyu)(UINT, NMHDR*, LRESULT*);
    BOOL (CCmdTarget::*pfn_notifyex)(UINT, NMHDR*, LRESULT*);
    // Passes the raw message parameters and returns the raw result, so ON_MESSAGE handlers have to
    // unpack WPARAM and LPARAM themselves.
    LRESULT (CCmdTarget::*pfn_lwl)(WPARAM, LPARAM);
    int (CCmdTarget::*pfn_icreate)(LPCREATESTRUCT);
    void (CCmdTarget::*pfn_vuii)(UINT, int, int);
    void (CCmdTarget::*pfn_vii)(int, int);
    void (CCmdTarget::*pfn_vtimer)(UINT_PTR);
    void (CCmdTarget::*pfn_vup)(UINT, CPoint);
    void (CCmdTarget::*pfn_vuuu)(UINT, UINT, UINT);
    BOOL (CCmdTarget::*pfn_bWuu)(CWnd*, UINT, UINT);
    BOOL (CCmdTarget::*pfn_bD)(CDC*);
    void (CCmdTarget::*pfn_vW)(CWnd*);
    void (CCmdTarget::*pfn_vWp)(CWnd*, CPoint);
    void (CCmdTarget::*pfn_vb)(BOOL);
    void (CCmdTarget::*pfn_vbu)(BOOL, UINT);
    // Serves both OnHScroll and OnVScroll; the direction is known from the message number in the
    // entry, not from the arguments.
    void (CCmdTarget::*pfn_vuuS)(UINT, UINT, CScrollBar*);
    BOOL (CCmdTarget::*pfn_busp)(UINT, short, CPoint);
    HBRUSH (CCmdTarget::*pfn_hDWu)(CDC*, CWnd*, UINT);
    HBRUSH (CCmdTarget::*pfn_hDu)(CDC*, UINT);
    // The handler returns nothing and gives its answer by changing the structure it is handed, so
    // the dispatcher must pass the sender's structure and not a copy.
    void (CCmdTarget::*pfn_vmmi)(MINMAXINFO*);
    void (CCmdTarget::*pfn_vDIS)(int, DRAWITEMSTRUCT*);
};

// One row of a message map. The macros fill it by position, so the order of the fields is part of
// their contract: swapping nCode and nID would still compile, both being UINT, and would break
// every lookup.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // WM_COMMAND, WM_NOTIFY, a window message, or a reflected one
    UINT nCode;    // control notification code or CN_UPDATE_COMMAND_UI
    // For an entry on a single id this equals nLastID. Entries for reflected and plain window
    // messages hold 0 in both, since no child id is involved.
    UINT nID;      // first control or command id
    // Inclusive: ON_COMMAND_RANGE(100, 103, OnPick) stores 100 and 103 and covers four ids.
    UINT nLastID;  // last id of a range
    // Says which union member in pfn was written. The macros set the two side by side, and a
    // mismatch would call a handler through the wrong function type without a compile error.
    UINT nSig;     // AfxSig
    // Only the member that belongs to nSig may be read. In the terminating entry pfn_v is null and
    // must not be called.
    AFX_PMSGFN pfn;
};

// One class's table plus the way to its base's table. Both are static data inside
// GetThisMessageMap, so pointers to them stay valid while the module is loaded and nobody frees
// them.
struct AFX_MSGMAP {
    // A function and not a direct pointer to the base map: the base table is a local static of
    // another function, possibly in another library, and can be fetched when the walk gets there
    // instead of while this map is being built.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    // Points to the first entry; the array ends at the entry whose nSig is AfxSig_end. A class
    // without handlers still has that one entry, so this is not null for a map made with the
    // macros.
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// What OnCmdMsg passes as pExtra for WM_NOTIFY.
struct AFX_NOTIFY {
    // Where the handler leaves its reply to the control that sent the notification. It is passed
    // as a pointer because most notify handlers return void.
    LRESULT* pResult;
    // Points to the common header that begins every notification structure; a handler casts it to
    // the larger structure its notification code implies.
    NMHDR* pNMHDR;
};

// Filled by OnCmdMsg instead of calling when a caller only asks whether a handler exists.
struct AFX_CMDHANDLERINFO {
    // The object whose map held the entry, which need not be the one first asked, because OnCmdMsg
    // is virtual and a class may route to others. It is a plain pointer and does not keep the
    // object alive.
    CCmdTarget* pTarget;
    // Points into a static message map, so the caller must neither change nor free it. It goes
    // with pTarget: the handler in it has to be called on that object.
    const AFX_MSGMAP_ENTRY* pEntry;
};

// The entry matching a message (and code and id) in one map's entries, or null.
PLATFORMUI_EXPORT const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                                              UINT nID);

// The root of the message map chain. It declares its two map functions by hand because
// DECLARE_MESSAGE_MAP marks GetMessageMap as override, and here there is no base version to
// override.
class PLATFORMUI_EXPORT CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Routes a command, update request or notification to this object's map.
    // nCode is a notification code, CN_UPDATE_COMMAND_UI, or MAKELONG(code, WM_NOTIFY).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor (nested calls count).
    void BeginWaitCursor();
    // Must be matched with BeginWaitCursor: after two begins, one end leaves one still open. Where
    // a function can return early or throw, a CWaitCursor object keeps the pair matched.
    void EndWaitCursor();
    // For use within a begun wait, when something such as a message box has changed the cursor
    // meanwhile.
    void RestoreWaitCursor();

    // Virtual, so a call through a CCmdTarget pointer yields the map of the object's most derived
    // class that declares one; that is where a lookup starts.
    virtual const AFX_MSGMAP* GetMessageMap() const;

protected:
    // Static and not virtual, since it must name the map of one given class. END_MESSAGE_MAP
    // stores the base's version as the link upwards; going through the virtual function instead
    // would lead back to the most derived map and the walk would never end. It is protected, not
    // private, so that derived classes can take its address.
    static const AFX_MSGMAP* GetThisMessageMap();
    // Calls an entry's handler on this object for a command or notification.
    BOOL DispatchCmdMsg(const AFX_MSGMAP_ENTRY* pEntry, UINT nID, void* pExtra);
};

// The wait cursor for the life of the object (nests with BeginWaitCursor).
class PLATFORMUI_EXPORT CWaitCursor {
public:
    // The object needs a name: a bare CWaitCursor(); creates a temporary that is destroyed at the
    // end of that statement, and the wait is over before the work starts.
    CWaitCursor();
    // Runs on every way out of the scope, exceptions included, which is what keeps the nesting
    // count balanced.
    ~CWaitCursor();
    // Copying is forbidden because each object stands for one begin and its destructor for one
    // end; a copy would add an end without a begin.
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // The counterpart of CCmdTarget::RestoreWaitCursor for code that holds only this object.
    void Restore();
};

// Declares the message map of a class (in its body).
#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP* GetThisMessageMap();                                                                      \
    const AFX_MSGMAP* GetMessageMap() const override;

// Defines both functions that DECLARE_MESSAGE_MAP declares, then leaves the entries array open, so
// only entry macros may follow until END_MESSAGE_MAP. ThisClass is the name AFX_MSG_FN uses to
// find handlers, which is why those macros work only in here. If baseClass has no map of its own,
// its inherited GetThisMessageMap is found and the chain goes on from the nearest ancestor with
// one. Naming a more distant ancestor as baseClass compiles too, but skips the handlers of the
// classes between.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                                                  \
    {                                                                                                                  \
        return GetThisMessageMap();                                                                                    \
    }                                                                                                                  \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                                    \
    {                                                                                                                  \
        using ThisClass = theClass;                                                                                    \
        using TheBaseClass = baseClass;                                                                                \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {

// Appends the terminating entry, closes the array and the function, and links to the base map by
// the address of its function. Entry macros bring their own trailing comma, so the terminator can
// follow directly, even in an empty map. The static_assert holds for any complete class; it makes
// use of the ThisClass alias even when no entry does.
#define END_MESSAGE_MAP()                                                                                              \
    {                                                                                                                  \
        0, 0, 0, 0, AfxSig_end,                                                                                        \
        {                                                                                                              \
            .pfn_v = nullptr                                                                                           \
        }                                                                                                              \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    static_assert(sizeof(ThisClass) > 0);                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &messageEntries[0]};                       \
    return &messageMap;                                                                                                \
    }

// Member pointer of the handler, converted to the CCmdTarget form of its
// signature; a handler of the wrong signature does not compile.
#define AFX_MSG_FN(field, type, memberFxn)                                                                             \
    {                                                                                                                  \
        .field = static_cast<type>(&ThisClass::memberFxn)                                                              \
    }

// Commands and their user-interface updates
#define ON_COMMAND(id, memberFxn)                                                                                      \
    {WM_COMMAND,                                                                                                       \
     CN_COMMAND,                                                                                                       \
     static_cast<UINT>(id),                                                                                            \
     static_cast<UINT>(id),                                                                                            \
     AfxSig_v,                                                                                                         \
     AFX_MSG_FN(pfn_v, void(CCmdTarget::*)(), memberFxn)},
// Stores a single id, yet passes it to the handler, so one function can be listed for several
// separate ids and still tell them apart. The handler must return BOOL; a void one does not
// compile here.
#define ON_COMMAND_EX(id, memberFxn)                                                                                   \
    {WM_COMMAND,                                                                                                       \
     CN_COMMAND,                                                                                                       \
     static_cast<UINT>(id),                                                                                            \
     static_cast<UINT>(id),                                                                                            \
     AfxSig_bu,                                                                                                        \
     AFX_MSG_FN(pfn_bu, BOOL(CCmdTarget::*)(UINT), memberFxn)},
// One entry covers every id from id to idLast inclusive, and the handler gets the actual one. With
// ON_COMMAND_RANGE(200, 204, OnZoom), command 203 calls OnZoom(203), and 203 - 200 gives the index
// 3. The ids must be consecutive in the resource header, or unrelated commands between them are
// caught as well.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                                        \
    {WM_COMMAND,                                                                                                       \
     CN_COMMAND,                                                                                                       \
     static_cast<UINT>(id),                                                                                            \
     static_cast<UINT>(idLast),                                                                                        \
     AfxSig_u,                                                                                                         \
     AFX_MSG_FN(pfn_u, void(CCmdTarget::*)(UINT), memberFxn)},
// Has the same nMessage as ON_COMMAND and differs in nCode, so a command and its update handler
// are two independent entries for the same id, and either may exist without the other or come from
// a different class of the chain.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                            \
    {WM_COMMAND,                                                                                                       \
     CN_UPDATE_COMMAND_UI,                                                                                             \
     static_cast<UINT>(id),                                                                                            \
     static_cast<UINT>(id),                                                                                            \
     AfxSig_cmdui,                                                                                                     \
     AFX_MSG_FN(pfn_cmdui, void(CCmdTarget::*)(CCmdUI*), memberFxn)},
// Unlike ON_COMMAND_RANGE, the handler gets no separate id: its signature is that of the single-id
// form, so which item is being updated has to be read from the CCmdUI.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                              \
    {WM_COMMAND,                                                                                                       \
     CN_UPDATE_COMMAND_UI,                                                                                             \
     static_cast<UINT>(id),                                                                                            \
     static_cast<UINT>(idLast),                                                                                        \
     AfxSig_cmdui,                                                                                                     \
     AFX_MSG_FN(pfn_cmdui, void(CCmdTarget::*)(CCmdUI*), memberFxn)},

// Control notifications through WM_COMMAND
#define ON_CONTROL(code, id, memberFxn)                                                                                \
    {WM_COMMAND, static_cast<UINT>(static_cast<WORD>(code)),         static_cast<UINT>(id), static_cast<UINT>(id),     \
     AfxSig_v,   AFX_MSG_FN(pfn_v, void(CCmdTarget::*)(), memberFxn)},
// Lets one handler serve a row of similar controls; it receives the id of the control that sent
// the notification, where ON_CONTROL passes nothing.
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)                                                                  \
    {WM_COMMAND,                                                                                                       \
     static_cast<UINT>(static_cast<WORD>(code)),                                                                       \
     static_cast<UINT>(id),                                                                                            \
     static_cast<UINT>(idLast),                                                                                        \
     AfxSig_u,                                                                                                         \
     AFX_MSG_FN(pfn_u, void(CCmdTarget::*)(UINT), memberFxn)},
// This and the macros down to ON_LBN_KILLFOCUS only fix the code given to ON_CONTROL, so their
// handlers are all void and without arguments. An event without a macro here can be listed with
// ON_CONTROL directly.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
// Each kind of control has its own codes even for like events. The focus code of an edit box
// differs from that of a combo box or a list box, so the macro must fit the control:
// ON_EN_SETFOCUS on a combo box's id compiles but does not match its notification.
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
// The same number can mean different things by control: in the Win32 headers CBN_SELCHANGE and
// LBN_SELCHANGE are both 1. The id in the entry is what keeps them apart, so ids must be unique
// within a parent window.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)

// WM_NOTIFY notifications
#define ON_NOTIFY(code, id, memberFxn)                                                                                 \
    {WM_NOTIFY,                                                                                                        \
     static_cast<UINT>(static_cast<WORD>(code)),                                                                       \
     static_cast<UINT>(id),                                                                                            \
     static_cast<UINT>(id),                                                                                            \
     AfxSig_notify,                                                                                                    \
     AFX_MSG_FN(pfn_notify, void(CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)},
// The WORD cast in the notify macros matters because common control codes are negative: -2 is
// stored as 0xFFFE, not 0xFFFFFFFE. That is the low word left after MAKELONG(code, WM_NOTIFY), the
// form in which OnCmdMsg gets the code, so the two can be compared as unsigned numbers.
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                                                   \
    {WM_NOTIFY,                                                                                                        \
     static_cast<UINT>(static_cast<WORD>(code)),                                                                       \
     static_cast<UINT>(id),                                                                                            \
     static_cast<UINT>(idLast),                                                                                        \
     AfxSig_notifyu,                                                                                                   \
     AFX_MSG_FN(pfn_notifyu, void(CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)},
// Covers one id, though the handler is passed the id as ON_NOTIFY_RANGE does; the BOOL result is
// what sets it apart. Listing the same handler in several entries lets it serve ids that are not
// consecutive.
#define ON_NOTIFY_EX(code, id, memberFxn)                                                                              \
    {WM_NOTIFY,                                                                                                        \
     static_cast<UINT>(static_cast<WORD>(code)),                                                                       \
     static_cast<UINT>(id),                                                                                            \
     static_cast<UINT>(id),                                                                                            \
     AfxSig_notifyex,                                                                                                  \
     AFX_MSG_FN(pfn_notifyex, BOOL(CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)},

// Notifications a control handles itself (reflected from its parent)
#define ON_CONTROL_REFLECT(code, memberFxn)                                                                            \
    {WM_COMMAND + WM_REFLECT_BASE,                                                                                     \
     static_cast<UINT>(static_cast<WORD>(code)),                                                                       \
     0,                                                                                                                \
     0,                                                                                                                \
     AfxSig_v,                                                                                                         \
     AFX_MSG_FN(pfn_v, void(CCmdTarget::*)(), memberFxn)},
// Adding WM_REFLECT_BASE gives the reflected form a message number of its own, so a control that
// is itself a parent can list ON_NOTIFY for its children and this for itself without a clash. The
// ids are 0 because the control answers for itself, whatever id its parent gave it.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                                             \
    {WM_NOTIFY + WM_REFLECT_BASE,                                                                                      \
     static_cast<UINT>(static_cast<WORD>(code)),                                                                       \
     0,                                                                                                                \
     0,                                                                                                                \
     AfxSig_notify,                                                                                                    \
     AFX_MSG_FN(pfn_notify, void(CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)},
// The handler must be called CtlColor and take (CDC*, UINT). It is distinct from the OnCtlColor of
// ON_WM_CTLCOLOR, which a parent uses to colour its children and which also receives the child
// window.
#define ON_WM_CTLCOLOR_REFLECT()                                                                                       \
    {WM_CTLCOLOR + WM_REFLECT_BASE,                                                                                    \
     0,                                                                                                                \
     0,                                                                                                                \
     0,                                                                                                                \
     AfxSig_hDu,                                                                                                       \
     AFX_MSG_FN(pfn_hDu, HBRUSH(CCmdTarget::*)(CDC*, UINT), CtlColor)},

// User-defined messages (WM_USER + n, WM_APP + n)
#define ON_MESSAGE(message, memberFxn)                                                                                 \
    {static_cast<UINT>(message),                                                                                       \
     0,                                                                                                                \
     0,                                                                                                                \
     0,                                                                                                                \
     AfxSig_lwl,                                                                                                       \
     AFX_MSG_FN(pfn_lwl, LRESULT(CCmdTarget::*)(WPARAM, LPARAM), memberFxn)},

// Window messages with their handlers' usual names
#define AFX_ON_WM(msg, sig, field, type, fn) {msg, 0, 0, 0, sig, AFX_MSG_FN(field, type, fn)},
// These macros take no arguments: the handler's name and signature are fixed, and a const member
// or one with a different parameter type does not compile. If the class does not declare the
// handler but a base does, the inherited function is found and the entry compiles, pointing at
// that one. The function type can be passed as one macro argument because its commas lie inside
// parentheses.
#define ON_WM_CREATE() AFX_ON_WM(WM_CREATE, AfxSig_icreate, pfn_icreate, int (CCmdTarget::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_DESTROY() AFX_ON_WM(WM_DESTROY, AfxSig_v, pfn_v, void (CCmdTarget::*)(), OnDestroy)
#define ON_WM_CLOSE() AFX_ON_WM(WM_CLOSE, AfxSig_v, pfn_v, void (CCmdTarget::*)(), OnClose)
#define ON_WM_PAINT() AFX_ON_WM(WM_PAINT, AfxSig_v, pfn_v, void (CCmdTarget::*)(), OnPaint)
#define ON_WM_SIZE() AFX_ON_WM(WM_SIZE, AfxSig_vuii, pfn_vuii, void (CCmdTarget::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() AFX_ON_WM(WM_MOVE, AfxSig_vii, pfn_vii, void (CCmdTarget::*)(int, int), OnMove)
#define ON_WM_TIMER() AFX_ON_WM(WM_TIMER, AfxSig_vtimer, pfn_vtimer, void (CCmdTarget::*)(UINT_PTR), OnTimer)
// The mouse macros share one signature, the UINT carrying the key flags and the CPoint the
// position. CPoint is taken by value; a handler declared with const CPoint& is a different type
// and is rejected.
#define ON_WM_MOUSEMOVE() AFX_ON_WM(WM_MOUSEMOVE, AfxSig_vup, pfn_vup, void (CCmdTarget::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_LBUTTONDOWN()                                                                                            \
    AFX_ON_WM(WM_LBUTTONDOWN, AfxSig_vup, pfn_vup, void (CCmdTarget::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ON_WM(WM_LBUTTONUP, AfxSig_vup, pfn_vup, void (CCmdTarget::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK()                                                                                          \
    AFX_ON_WM(WM_LBUTTONDBLCLK, AfxSig_vup, pfn_vup, void (CCmdTarget::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN()                                                                                            \
    AFX_ON_WM(WM_RBUTTONDOWN, AfxSig_vup, pfn_vup, void (CCmdTarget::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_ON_WM(WM_RBUTTONUP, AfxSig_vup, pfn_vup, void (CCmdTarget::*)(UINT, CPoint), OnRButtonUp)
// Key and character handlers look alike but their first argument differs in meaning: a virtual key
// code in OnKeyDown and OnKeyUp, a character in OnChar.
#define ON_WM_KEYDOWN() AFX_ON_WM(WM_KEYDOWN, AfxSig_vuuu, pfn_vuuu, void (CCmdTarget::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() AFX_ON_WM(WM_KEYUP, AfxSig_vuuu, pfn_vuuu, void (CCmdTarget::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() AFX_ON_WM(WM_CHAR, AfxSig_vuuu, pfn_vuuu, void (CCmdTarget::*)(UINT, UINT, UINT), OnChar)
// The BOOL result tells whether the handler has set the cursor itself, so a handler that handles
// only some cases should pass the rest to its base class.
#define ON_WM_SETCURSOR()                                                                                              \
    AFX_ON_WM(WM_SETCURSOR, AfxSig_bWuu, pfn_bWuu, BOOL (CCmdTarget::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_ERASEBKGND() AFX_ON_WM(WM_ERASEBKGND, AfxSig_bD, pfn_bD, BOOL (CCmdTarget::*)(CDC*), OnEraseBkgnd)
// The CWnd* is the other window of the focus change, not the handler's own: the one losing the
// focus here, the one gaining it in OnKillFocus.
#define ON_WM_SETFOCUS() AFX_ON_WM(WM_SETFOCUS, AfxSig_vW, pfn_vW, void (CCmdTarget::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_ON_WM(WM_KILLFOCUS, AfxSig_vW, pfn_vW, void (CCmdTarget::*)(CWnd*), OnKillFocus)
#define ON_WM_CONTEXTMENU()                                                                                            \
    AFX_ON_WM(WM_CONTEXTMENU, AfxSig_vWp, pfn_vWp, void (CCmdTarget::*)(CWnd*, CPoint), OnContextMenu)
#define ON_WM_ENABLE() AFX_ON_WM(WM_ENABLE, AfxSig_vb, pfn_vb, void (CCmdTarget::*)(BOOL), OnEnable)
#define ON_WM_SHOWWINDOW() AFX_ON_WM(WM_SHOWWINDOW, AfxSig_vbu, pfn_vbu, void (CCmdTarget::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_HSCROLL()                                                                                                \
    AFX_ON_WM(WM_HSCROLL, AfxSig_vuuS, pfn_vuuS, void (CCmdTarget::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL()                                                                                                \
    AFX_ON_WM(WM_VSCROLL, AfxSig_vuuS, pfn_vuuS, void (CCmdTarget::*)(UINT, UINT, CScrollBar*), OnVScroll)
// The one mouse macro here whose handler returns a result, and it has a signed distance between
// the flags and the point, so the signature of the button handlers does not fit.
#define ON_WM_MOUSEWHEEL()                                                                                             \
    AFX_ON_WM(WM_MOUSEWHEEL, AfxSig_busp, pfn_busp, BOOL (CCmdTarget::*)(UINT, short, CPoint), OnMouseWheel)
#define ON_WM_CTLCOLOR()                                                                                               \
    AFX_ON_WM(WM_CTLCOLOR, AfxSig_hDWu, pfn_hDWu, HBRUSH (CCmdTarget::*)(CDC*, CWnd*, UINT), OnCtlColor)
// The handler edits the limits in place; fields it leaves alone keep the values they came with.
#define ON_WM_GETMINMAXINFO()                                                                                          \
    AFX_ON_WM(WM_GETMINMAXINFO, AfxSig_vmmi, pfn_vmmi, void (CCmdTarget::*)(MINMAXINFO*), OnGetMinMaxInfo)
// An owner-drawn child control asks its parent to draw it; the default
// OnDrawItem lets the control draw itself (its DrawItem).
#define ON_WM_DRAWITEM()                                                                                               \
    AFX_ON_WM(WM_DRAWITEM, AfxSig_vDIS, pfn_vDIS, void (CCmdTarget::*)(int, DRAWITEMSTRUCT*), OnDrawItem)
