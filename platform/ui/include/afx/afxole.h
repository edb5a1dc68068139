// OLE data transfer on Qt: a data source with its data cached as global
// memory blocks, the data object a receiver reads, and drop targets. A drag
// runs as a QDrag (QMimeData with each format under its MIME type, see
// afx/clipboard.h), so it works within a program and between programs of
// the suite; the drop effects are Qt's drop actions. Under a CDragScript
// (afx/cdragscript.h) DoDragDrop runs a scripted drag instead of QDrag.
#pragma once

#include <afx/ccmdtarget.h>
#include <afx/clipboard.h>
#include <afx/crect.h>
#include <platformui/platformui_export.h>

#include <cstdint>
#include <map>
#include <memory>

class CWnd;
class QMimeData;

using DROPEFFECT = DWORD;
#define DROPEFFECT_NONE 0u
#define DROPEFFECT_COPY 1u
#define DROPEFFECT_MOVE 2u
#define DROPEFFECT_LINK 4u
#define DROPEFFECT_SCROLL 0x80000000u

// The key state of a drag: MK_LBUTTON, MK_RBUTTON, MK_SHIFT, MK_CONTROL
// (afx/winmsg.h) and the Alt key.
#define MK_ALT 0x0020

// The data a receiver reads: the data of a drop, or the clipboard's.
class PLATFORMUI_EXPORT COleDataObject {
public:
    COleDataObject();
    ~COleDataObject();
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // Reads the clipboard's data as it is now.
    BOOL AttachClipboard();
    void Release();
    BOOL IsDataAvailable(CLIPFORMAT cfFormat) const;
    // A new global memory block with the data of a format; the caller frees
    // it (GlobalFree). Null when the format is not there.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat) const;

private:
    friend class COleDropTarget;
    void AttachMimeData(const QMimeData* pData);
    const QMimeData* m_pData = nullptr;
    std::unique_ptr<QMimeData> m_pOwned; // a copy of the clipboard's data
};

// The answers of a drop source.
using SCODE = std::int32_t;
#define DRAGDROP_S_DROP static_cast<SCODE>(0x00040100)
#define DRAGDROP_S_CANCEL static_cast<SCODE>(0x00040101)
#define DRAGDROP_S_USEDEFAULTCURSORS static_cast<SCODE>(0x00040102)

// Lets the application take part in a drag it starts (DoDragDrop's
// pDropSource): while the drag runs, the layer asks QueryContinueDrag
// whenever it looks at the keys and buttons, and GiveFeedback with the
// effect at the pointer after each move; after the drag it asks
// QueryContinueDrag once more with the buttons up (a drop) or Escape
// pressed (given up), so that the source sees the drag end.
class PLATFORMUI_EXPORT COleDropSource : public CCmdTarget {
public:
    COleDropSource() = default;
    ~COleDropSource() override = default;

    // Before the drag starts; FALSE does not start it. TRUE by default.
    virtual BOOL OnBeginDrag(CWnd* pWnd);
    // Whether the drag goes on: DRAGDROP_S_CANCEL when Escape was pressed,
    // DRAGDROP_S_DROP when neither the left nor the right button is held,
    // else 0 (go on).
    virtual SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState);
    // The effect at the pointer changed or the pointer moved; the default
    // lets the layer show its own cursors (DRAGDROP_S_USEDEFAULTCURSORS).
    virtual SCODE GiveFeedback(DROPEFFECT dropEffect);
};

// Data to give away by drag and drop or on the clipboard.
class PLATFORMUI_EXPORT COleDataSource : public CCmdTarget {
public:
    COleDataSource();
    ~COleDataSource() override;
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Keeps a global memory block under a format; the data source frees it
    // (Empty, another block for the format, or the source's end).
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal);
    void Empty();
    // Runs a drag of the data, allowing dwEffects, until it is dropped or
    // given up; gives the effect of the drop (DROPEFFECT_NONE when nothing
    // took the data). With DROPEFFECT_MOVE the caller removes what it gave.
    // lpRectStartDrag is taken for compatibility: the drag starts at once.
    // pDropSource, when given, takes part as COleDropSource says.
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          LPCRECT lpRectStartDrag = nullptr, COleDropSource* pDropSource = nullptr);
    // Puts the data on the clipboard. The clipboard owns the data source
    // from then on (make it with new and do not delete it): it is deleted
    // when other data replaces it.
    void SetClipboard();
    // The data source that is on the clipboard, or null.
    static COleDataSource* GetClipboardOwner();

    // The cached data as MIME data (a new object for the caller).
    QMimeData* MakeMimeData() const;

private:
    std::map<CLIPFORMAT, HGLOBAL> m_data;
};

// A window's drop target: Register it with the window, and override the
// OnDrag*/OnDrop members (or, for a view, the view's own). Qt's drag events
// of the window's widget become the calls: enter, over at each move, then
// drop, or leave when the drag goes elsewhere or is given up.
class PLATFORMUI_EXPORT COleDropTarget : public CCmdTarget {
public:
    COleDropTarget();
    ~COleDropTarget() override;
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // Makes the window accept drops through this target; FALSE for a window
    // that is not there or a target that is already registered.
    BOOL Register(CWnd* pWnd);
    virtual void Revoke();

    // The defaults hand the call to the window when it is a view (CView's
    // own OnDragEnter...), else refuse: DROPEFFECT_NONE, FALSE, -1.
    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    // Runs when the effect of the last OnDragOver was not DROPEFFECT_NONE;
    // FALSE refuses the drop (the source sees DROPEFFECT_NONE).
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    // Runs before OnDrop; an effect other than (DROPEFFECT)-1 is the drop's
    // effect and OnDrop is not called.
    virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                                CPoint point);
    // Asked before OnDragEnter and each OnDragOver, so that a window can
    // scroll while a drag rests near its edge: an answer with
    // DROPEFFECT_SCROLL is the effect at that point (the scroll bit taken
    // off) and OnDragEnter or OnDragOver is not called. The default scrolls
    // nothing and answers DROPEFFECT_NONE.
    virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

private:
    class Filter;
    std::unique_ptr<Filter> m_pFilter;
};
