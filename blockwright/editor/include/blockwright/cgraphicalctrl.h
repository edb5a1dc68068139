// CGraphicalCtrl: the base of every control on the activity canvas (block
// call, constant, variable port, parameter, link, text note). A control is
// no window: it is an item of the one scene of the window it is created on
// (the canvas view), drawn and hit-tested by that window; a parameter's item
// is a child of its owner's. The control keeps the window interface it
// always had (placing, rectangles, focus, visibility, messages), answered
// from its item: the members below of the same names as CWnd's hide them.
// Only an in-place edit (a constant's value, a note's text) is a window, and
// only while it is being edited.
//
// Coordinates: a top-level control keeps its origin at 100 % (the object's
// canvas position, independent of scrolling and zoom); it stands at the
// zoomed origin minus the scroll position. Zooming recomputes positions and
// extents from the 100 % values, so a zoom and its way back give the same
// places, and the object's stored rectangle never changes through a zoom.
//
// Notices to the owner (all sent; texts valid during the call): a moved or
// changed control WM_AE_CTRLMOVED (wParam the id text), focus
// WM_AE_CTRLFOCUSED, zoom WM_AE_CTRLZOOMED, destruction WM_AE_CTRLDESTROYED.
// A control that moved sends WM_AE_MOVELINKS to itself and its descendants;
// each then sends WM_AE_CTRLMOVED (wParam its id, lParam its anchor point)
// to its attached links, which re-route.
#pragma once

#include <blockwright/canvasgeometry.h>
#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/afxole.h>
#include <afx/carray.h>
#include <afx/cwnd.h>
#include <afx/wingdi.h>

class CDC;
class CEdit;

namespace blockwright {

class CActivityObject;
class CCtrlItem;
class CCtrlScene;

class BLOCKWRIGHTEDITOR_EXPORT CGraphicalCtrl : public CWnd {
    DECLARE_DYNAMIC(CGraphicalCtrl)

public:
    // Kind codes: those of the activity objects.
    enum {
        KIND_NONE = 0,
        KIND_CONSTANT = 2,
        KIND_FUNC = 3,
        KIND_LINK = 4,
        KIND_PARAM = 5,
        KIND_PORT = 6,
        KIND_NOTE = 7,
    };

    explicit CGraphicalCtrl(const CString& strId);
    // Frees the attached list only; attached controls are not destroyed.
    ~CGraphicalCtrl() override;

    // Makes the control's item at pPos (the parent's client coordinates at
    // the current zoom; null: the origin) in the scene of pParent (a window)
    // or as a child of pParent's item (a control), sets owner and view to
    // pParent where unset, then applies the zoom. FALSE when not made.
    virtual BOOL CreateCtrl(CWnd* pParent, const POINT* pPos, int nZoom);
    // The outline at 100 %, in client coordinates starting at (0, 0).
    virtual void BuildRegion(CCtrlShape& shape) = 0;
    // The control's rectangle in screen coordinates.
    virtual void GetCtrlRect(RECT* pRect);
    // The control's identifier (a port's parameter answers its port's).
    virtual CString GetId() const;
    // Where a link attaches and where its straight end begins (screen
    // coordinates); the base answers the client origin for both.
    virtual POINT GetAnchorPoint();
    virtual POINT GetStubPoint();
    // Stores the state when it changes; focus 1 always takes the focus, 0
    // only when selecting, any other value never. Repaints.
    virtual void SetSelected(bool bSelect, int nFocus);
    // Drag and drop over the control: the window's drop target (the canvas
    // view's, or a CCtrlDropTarget registered on the window) forwards what
    // happens over a control that takes drops (IsDropTarget). The base
    // refuses everything (no effect, FALSE, -1 for the extended drop, which
    // then asks OnCtrlDrop).
    virtual DROPEFFECT OnCtrlDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnCtrlDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnCtrlDragLeave();
    virtual BOOL OnCtrlDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    virtual DROPEFFECT OnCtrlDropEx(COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                                    CPoint point);
    virtual DROPEFFECT OnCtrlDragScroll(DWORD dwKeyState, CPoint point);
    // Makes the item, shown, in pParent's scene or under pParent's item.
    virtual BOOL CreateCtrlWindow(CWnd* pParent, const POINT* pPos) = 0;
    // Sizes the item to the zoomed outline (keeping its top-left).
    virtual void ApplyShape();
    // 20 to 400: applied to the control and its child controls; false for
    // other values (nothing changes). The same value answers true at once.
    virtual bool SetZoom(int nPercent);
    // Paints the control at its zoom into pDC, in client coordinates (the
    // item's painting in the canvas, and pictures of it).
    virtual void Paint(CDC* pDC) = 0;

    // Hit test against the zoomed outline, in client coordinates.
    virtual bool HitTest(POINT ptClient);
    // An attached control is going: forget it (a link clears that end).
    virtual void ForgetCtrl(CGraphicalCtrl* pCtrl);
    // Whether a point (client coordinates) is on the resizing grip; the
    // base has none.
    virtual bool HitGrip(POINT ptClient);

    bool IsZoomed() const { return m_nZoom != 100; }
    float GetZoomFactor() const;
    int GetZoom() const { return m_nZoom; }
    bool IsSelected() const { return m_bSelected; }
    int GetKind() const { return m_nKind; }
    BOOL IsRemovable() const { return m_bRemovable; }
    void SetRemovable(BOOL bRemovable) { m_bRemovable = bRemovable; }
    CWnd* GetOwnerWnd() const { return m_pOwnerWnd; }
    void SetOwnerWnd(CWnd* pWnd) { m_pOwnerWnd = pWnd; }
    // The canvas view: set, else the first ancestor that is a view.
    CWnd* GetViewWnd();
    void SetViewWnd(CWnd* pWnd) { m_pViewWnd = pWnd; }

    // Links attached to this control; none is listed twice.
    void AttachCtrl(CGraphicalCtrl* pCtrl);
    void DetachCtrl(CGraphicalCtrl* pCtrl);
    int FindAttached(CGraphicalCtrl* pCtrl) const;
    int GetAttachedCount() const { return static_cast<int>(m_arrAttached.GetSize()); }

    // The activity object shown (not owned); null for parameters of ports
    // and controls made without one.
    CActivityObject* GetObject() const { return m_pObject; }
    void SetObject(CActivityObject* pObject) { m_pObject = pObject; }
    // Writes what the control holds into its object: the rectangle, and the
    // value or text of constants and notes. Controls call it after every
    // move, resize and edit; nothing without an object.
    virtual void StoreToObject();
    // The object's rectangle as the control shows it: the origin and the
    // extent at 100 %.
    virtual RECT GetModelRect();
    // The size at 100 % that the model rectangle gives the control.
    virtual SIZE GetModelSize();

    // The origin at 100 % (canvas coordinates).
    POINT GetOrigin() const { return m_ptOrigin; }
    void SetOrigin(POINT pt) { m_ptOrigin = pt; }
    // Moves the control to the zoomed origin minus the scroll position.
    void PlaceWindow(POINT ptScroll);
    // Moves by canvas pixels: the origin moves by the 100 % equivalent and
    // the control to the zoomed origin; then the object is updated.
    void MoveBy(int dx, int dy);
    // Whether the control moves itself when zoomed (top-level controls: the
    // view need not move them); false for parameters and links.
    bool IsPlacedByOrigin() const { return m_bPlacedByOrigin; }

    // Draws the identifier at the control's origin (debug mode).
    virtual void ShowDebugLabel();

    // The window interface, answered from the item. Rectangles and points
    // of the parent are the parent control's client coordinates, or the
    // window's for a top-level control.
    bool IsCreated() const { return m_pItem != nullptr; }
    // The window the control is drawn in (the canvas view).
    CWnd* GetHostWnd() const;
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    // A point of the host window's client area in the control's and back.
    void HostToClient(LPPOINT lpPoint) const;
    void ClientToHost(LPPOINT lpPoint) const;
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void UpdateWindow();
    // The keyboard goes to the window, which hands it to this control
    // first; the owner hears WM_AE_CTRLFOCUSED when the focus came here.
    CWnd* SetFocus();
    bool HasFocus() const;
    // The mouse stays with the control until the buttons are up.
    CWnd* SetCapture();
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    // The parent control, or the window for a top-level control.
    CWnd* GetParent() const;
    CWnd* GetTopLevelParent() const;
    // To the controls under this one (its parameters), each before its own.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);
    // Sends WM_DESTROY to the control and its descendants, then removes the
    // item (and theirs).
    BOOL DestroyWindow() override;
    // Whether the window's drop target hands drags over this control to it.
    bool IsDropTarget() const { return m_bDropTarget; }
    // The item is going with its scene (the window went).
    void ItemGone();
    // Closes the control's in-place edit, if open (its text is kept); the
    // base has none.
    virtual void EndEdit();

protected:
    // Kept for the controls' classes: a control makes no window, so there
    // is nothing to register.
    static void RegisterCtrlClass(LPCTSTR lpszClassName, bool bArrow);
    // Makes the item at pPos with the size (the class and title name the
    // kind of control, as a window's did).
    BOOL CreatePlain(LPCTSTR lpszClassName, LPCTSTR lpszTitle, DWORD dwExStyle, CWnd* pParent, const POINT* pPos,
                     int cx, int cy);
    // The scene of the host window (null before the item is made).
    CCtrlScene* GetScene() const;
    // The control's rectangle in its parent's client coordinates.
    RECT RectInParent() const;
    // Opens pEdit (a CCanvasEdit) over the control at rectClient (client
    // coordinates) as the one in-place edit of the window: the edit open
    // before, any control's, is closed first. FALSE when not made.
    BOOL OpenEdit(CEdit* pEdit, UINT nID, DWORD dwStyle, const RECT& rectClient);
    // Destroys pEdit's window; the window has no in-place edit then.
    void CloseEdit(CEdit* pEdit);
    // Moves pEdit's window to rectClient (client coordinates).
    void PlaceEditAt(CEdit* pEdit, const RECT& rectClient);
    // Places the open edit over the control again (after it moved).
    virtual void PlaceEdit();
    // Resizes the control (client pixels at the zoom) while a grip is dragged.
    virtual void ResizeFromGrip(int cx, int cy);
    // The zoomed outline (hit tests).
    const CCtrlShape& GetZoomedShape() const { return m_zoomedShape; }
    void SendToOwner(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void NotifyChanged();

    // The control moved in its parent: the owner and the links hear of it.
    void OnCtrlMoved();
    afx_msg void OnDestroy();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMoveLinks(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetZoomMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CString m_strId;
    int m_nKind = KIND_NONE;
    BOOL m_bRemovable = FALSE;
    CWnd* m_pOwnerWnd = nullptr;
    CWnd* m_pViewWnd = nullptr;
    bool m_bSelected = false;
    int m_nZoom = 100;
    CArray<CGraphicalCtrl*, CGraphicalCtrl*> m_arrAttached;
    CActivityObject* m_pObject = nullptr;
    POINT m_ptOrigin{0, 0};
    bool m_bPlacedByOrigin = false;
    // Whether the control may be dragged to another place.
    bool m_bMovable = false;
    // Whether drags over the control are handed to it.
    bool m_bDropTarget = false;

private:
    enum class Drag { None, Move, Resize };
    Drag m_drag = Drag::None;
    POINT m_ptDragStart{0, 0}; // screen
    POINT m_ptDragOrigin{0, 0};
    SIZE m_dragSize{0, 0};
    CCtrlShape m_zoomedShape;
    CCtrlItem* m_pItem = nullptr; // owned by the scene (or the parent's item)
    CWnd* m_pParentWnd = nullptr; // the window or parent control it was made on
};

// The colour of an ARGB value as a COLORREF (alpha dropped).
BLOCKWRIGHTEDITOR_EXPORT COLORREF ArgbToColorRef(unsigned argb);

} // namespace blockwright
