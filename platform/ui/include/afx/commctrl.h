// Common-control class names, styles, flags and structures (list view, tree
// view, tab control, up-down control, animation control, combo box with images), numbered as in the Windows headers.
#pragma once

#include <afx/winmsg.h>
#include <win/wintypes.h>

// Gives controls and their parent windows a shared vocabulary of class names, flag bits and plain
// structures. Item structures carry a mask whose bits say which members count, so the same
// structure can set or ask for a few attributes at a time. Notification structures begin with an
// NMHDR, so a handler can read the sender and code first and then cast to the full type.
#define WC_LISTVIEW "SysListView32"
#define WC_TREEVIEW "SysTreeView32"
#define WC_TABCONTROL "SysTabControl32"
#define PROGRESS_CLASS "msctls_progress32"
#define UPDOWN_CLASS "msctls_updown32"
#define TRACKBAR_CLASS "msctls_trackbar32"
#define ANIMATE_CLASS "SysAnimate32"
#define WC_COMBOBOXEX "ComboBoxEx32"
#define WC_IPADDRESS "SysIPAddress32"
#define DATETIMEPICK_CLASS "SysDateTimePick32"

// List view
#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_SUBITEMIMAGES 0x00000002
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_HEADERDRAGDROP 0x00000010
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVS_EX_ONECLICKACTIVATE 0x00000040
#define LVS_EX_UNDERLINEHOT 0x00000800
#define LVS_EX_LABELTIP 0x00004000

// A sub-item that was given no image.
#define I_IMAGENONE (-2)

#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008

#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_STATEIMAGEMASK 0xF000
// The state image number sits in bits 12 to 15: 2 gives 0x2000. Numbers above 15 fall outside
// LVIS_STATEIMAGEMASK.
#define INDEXTOSTATEIMAGEMASK(i) ((i) << 12)

#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002

#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
// Left is zero, so it cannot be tested with &; it is the absence of the right and center bits.
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002

#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVFI_PARTIAL 0x0008

// Negative so that they cannot be mistaken for a width in pixels.
#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)

// stateMask picks the bits of state that count: state LVIS_SELECTED with stateMask LVIS_SELECTED |
// LVIS_FOCUSED selects the item and takes the focus off it.
struct LVITEM {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    // Size of the pszText buffer when text is asked for; it has no meaning when text is set.
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
using LV_ITEM = LVITEM;

struct LVCOLUMN {
    UINT mask;
    int fmt;
    int cx;
    LPSTR pszText;
    int cchTextMax;
    int iSubItem;
};
using LV_COLUMN = LVCOLUMN;

// flags decides whether psz or lParam is the search key.
struct LVFINDINFO {
    UINT flags;
    LPCSTR psz;
    LPARAM lParam;
};

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    // Compare the two states to see what changed: an item has just become selected when
    // LVIS_SELECTED is in uNewState but not in uOldState.
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
using NM_LISTVIEW = NMLISTVIEW;
using LPNMLISTVIEW = NMLISTVIEW*;

// The members up to lParam repeat NMLISTVIEW in the same order; keep the two in step.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};

using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

// Tree view
struct TreeItemTag;
using HTREEITEM = TreeItemTag*;
// These four are markers, not items, and must never be dereferenced. The negative numbers wrap to
// the top of the address range, so TVI_ROOT ends in FFFF0000 on 32 and 64 bits alike.
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE)))
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFD)))

#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040

#define TVIS_SELECTED 0x0002
#define TVIS_CUT 0x0004
#define TVIS_DROPHILITED 0x0008
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
#define TVIS_EXPANDEDONCE 0x0040
#define TVIS_OVERLAYMASK 0x0F00
#define TVSIL_NORMAL 0
#define TVSIL_STATE 2
#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2
#define TVIS_STATEIMAGEMASK 0xF000
// Also defined in cimagelist.h; the two definitions must stay identical, or including both headers
// redefines the macro. Overlay 3 gives 0x0300, and 15 is the last that fits TVIS_OVERLAYMASK.
#define INDEXTOOVERLAYMASK(i) ((i) << 8)

#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
// Equals TVE_COLLAPSE | TVE_EXPAND, so compare the whole value: testing one bit would also match a
// toggle.
#define TVE_TOGGLE 0x0003

// Consecutive codes, not bits: one relation is asked for at a time.
#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_CARET 0x0009

#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

struct TVITEM {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
};
using TV_ITEM = TVITEM;

struct TVINSERTSTRUCT {
    HTREEITEM hParent;
    // A sibling under hParent, or one of TVI_FIRST, TVI_LAST and TVI_SORT.
    HTREEITEM hInsertAfter;
    TVITEM item;
};
using TV_INSERTSTRUCT = TVINSERTSTRUCT;

struct NMTREEVIEW {
    NMHDR hdr;
    // For a selection change a TVC_ cause, for expanding or collapsing a TVE_ code; the numbers
    // overlap, so look at the notification code first.
    UINT action;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};
using NM_TREEVIEW = NMTREEVIEW;

// TVN_KEYDOWN: the virtual-key code of the key pressed in the tree.
struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
using LPNMTVKEYDOWN = NMTVKEYDOWN*;
using TV_KEYDOWN = NMTVKEYDOWN;
using LPNMTREEVIEW = NMTREEVIEW*;

// cChildren of an item whose parent window is asked whether it has children
// (TVN_GETDISPINFO with TVIF_CHILDREN) instead of being told.
#define I_CHILDRENCALLBACK (-1)

// TVN_BEGINLABELEDIT, TVN_ENDLABELEDIT: the item (handle, text, data);
// TVN_GETDISPINFO: the item (handle, data) and what is asked (mask).
struct NMTVDISPINFO {
    NMHDR hdr;
    TVITEM item;
};
using TV_DISPINFO = NMTVDISPINFO;
using LPNMTVDISPINFO = NMTVDISPINFO*;

// Tab control
#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
// Not the same bit as LVIF_PARAM and TVIF_PARAM (0x0004), so masks cannot be carried over from
// list or tree items.
#define TCIF_PARAM 0x0008

struct TCITEM {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
using TC_ITEM = TCITEM;

// Up-down control
struct NMUPDOWN {
    NMHDR hdr;
    // The position before the change; iDelta is the proposed step, so 10 and -1 lead to 9.
    int iPos;
    int iDelta;
};
using NM_UPDOWN = NMUPDOWN;
using LPNMUPDOWN = NMUPDOWN*;

// IP address control: a field was left after a change (iField 0 to 3, iValue
// its value, -1 when blank).
#define IPN_FIELDCHANGED (0U - 860U)
struct NMIPADDRESS {
    NMHDR hdr;
    int iField;
    // An int rather than a BYTE, so that the blank marker stays distinct from 0 to 255.
    int iValue;
};
using LPNMIPADDRESS = NMIPADDRESS*;

// GetTime's answers.
#define GDT_ERROR -1
#define GDT_VALID 0
#define GDT_NONE 1
// The person changed the date or the time.
#define DTN_DATETIMECHANGE (0U - 759U)
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    // Stands between month and day, so a positional initializer must include it: 1 May 2024, a
    // Wednesday, starts {2024, 5, 3, 1}.
    WORD wDayOfWeek; // 0: Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
struct NMDATETIMECHANGE {
    // Named nmhdr here, while the other notification structures use hdr.
    NMHDR nmhdr;
    DWORD dwFlags; // GDT_VALID
    SYSTEMTIME st;
};
using LPNMDATETIMECHANGE = NMDATETIMECHANGE*;
// Each part is widened to DWORD before shifting, as 192 << 24 would overflow an int. 192, 168, 0,
// 1 gives 0xC0A80001. The parts are added, so one above 255 would carry into its neighbour.
#define MAKEIPADDRESS(b1, b2, b3, b4)                                                                                  \
    ((static_cast<DWORD>(b1) << 24) + (static_cast<DWORD>(b2) << 16) + (static_cast<DWORD>(b3) << 8) +                 \
     static_cast<DWORD>(b4))
#define FIRST_IPADDRESS(x) ((static_cast<DWORD>(x) >> 24) & 0xff)
#define SECOND_IPADDRESS(x) ((static_cast<DWORD>(x) >> 16) & 0xff)
#define THIRD_IPADDRESS(x) ((static_cast<DWORD>(x) >> 8) & 0xff)
#define FOURTH_IPADDRESS(x) (static_cast<DWORD>(x) & 0xff)

// One acceleration step: once the button has been held for nSec seconds, the position moves by
// nInc.
struct UDACCEL {
    UINT nSec;
    UINT nInc;
};

// Animation control
#define ACM_OPEN (WM_USER + 100)
// Numbers from WM_USER up have a meaning per window class, so send these only to an animation
// control.
#define ACM_PLAY (WM_USER + 101)
#define ACM_STOP (WM_USER + 102)
#define ACM_ISPLAYING (WM_USER + 104)

// Scroll information
#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

// fMask names the members that count. nMax is inclusive, so with a range of 0 to 99 and a page of
// 10 the last scroll position is 90 (nMax - nPage + 1).
struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;

// Combo box with images
#define CBEIF_TEXT 0x00000001
#define CBEIF_IMAGE 0x00000002
#define CBEIF_SELECTEDIMAGE 0x00000004
#define CBEIF_LPARAM 0x00000020

struct COMBOBOXEXITEM {
    UINT mask;
    // The item's index; no mask bit governs it.
    INT_PTR iItem;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int iOverlay;
    int iIndent;
    LPARAM lParam;
};
using PCOMBOBOXEXITEM = COMBOBOXEXITEM*;
using PCCOMBOBOXEXITEM = const COMBOBOXEXITEM*;
