// The components of a diagram: the base CODComponent (an ordered tree of
// children, an id, numbered properties, bounds, drawing, hit test and the
// archive form), the drawing elements (rectangles, lines, texts), ports, the
// symbols drawings are made of, and the links between ports. Coordinates are
// logical units, y growing downwards. No component is a window: a viewport
// draws them as items of its one graphics view.
#pragma once

#include <afx/cobject.h>
#include <afx/crect.h>
#include <afx/cstring.h>
#include <afx/wingdi.h>
#include <diagramkit/diagramkit_export.h>

#include <algorithm>
#include <utility>
#include <vector>

class CArchive;
class CDC;
class CODModel;
class CODPortComponent;
class CODLinkComponent;
class CODSymbolComponent;
class CODTextComponent;
class QGraphicsItem;

// The numbered properties (see the README's table). Each has a named accessor;
// GetValue/SetValue reach any of them by number.
enum ODProperty : int {
    OD_PROP_AUTOSIZE = 8,      // a text sizes its box to its contents
    OD_PROP_LINE_WIDTH = 10,   // pen width in logical units (0: hairline)
    OD_PROP_LINE_COLOR = 11,   // COLORREF
    OD_PROP_EDITABLE = 12,     // a text may be edited in place
    OD_PROP_LINE_STYLE = 14,   // PS_SOLID 0, PS_DASH 1, PS_DOT 2, PS_NULL 5
    OD_PROP_FILL_COLOR = 21,   // COLORREF
    OD_PROP_FILL_NONE = 22,    // the shape is not filled (a text: no box)
    OD_PROP_FONT = 30,         // CODFont (GetFont/SetFont)
    OD_PROP_EDIT_FLAGS = 40,   // OD_EDIT_* bits
    OD_PROP_LABEL_ANCHOR = 42, // a label keeps its offset to its owner
    OD_PROP_RESIZABLE = 45,    // handles may resize the component
    OD_PROP_ROTATABLE = 47,    // reserved: components do not rotate yet
    OD_PROP_CONNECTABLE = 210, // links may end at the component's ports
    OD_PROP_STRETCH = 220,     // a text scales with its box
    OD_PROP_WRAP = 230,        // a text wraps inside its box
    OD_PROP_DBLCLK_EDIT = 240, // a double click edits the text in place
    OD_PROP_TYPE = 340,        // type text ("Group" for groups)
    OD_PROP_NAME = 350,        // name text
    OD_PROP_INTERACTIVE = 360, // the model answers the mouse (models only)
    OD_PROP_VISIBLE = 380,     // drawn and hit
};

// OD_PROP_EDIT_FLAGS bits.
enum : LONG {
    OD_EDIT_READONLY = 1,
    OD_EDIT_SELECTABLE = 2,
    OD_EDIT_MOVABLE = 4,
    OD_EDIT_DELETABLE = 8,
    OD_EDIT_DEFAULT = OD_EDIT_SELECTABLE | OD_EDIT_MOVABLE | OD_EDIT_DELETABLE,
};

struct DIAGRAMKIT_EXPORT CODFont {
    CString m_face = "Sans Serif";
    int m_pointSize = 9;
    int m_weight = 400; // FW_NORMAL; 700 bold
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikeOut = false;
    // The height a document gave the font (a LOGFONT height: negative for
    // the characters' height), kept as given; the drawing goes by the
    // point size.
    int m_height = 0;
    // The text's colour where the text has no line colour of its own.
    COLORREF m_color = 0;
    bool operator==(const CODFont& o) const;
    bool operator!=(const CODFont& o) const { return !(*this == o); }
};

// The numbered values of a component, in number order: a few entries each,
// read on every paint, so a sorted vector instead of a tree.
template <class V> class CODValueTable {
public:
    using Entry = std::pair<int, V>;
    const V* Find(int nKey) const
    {
        for (const Entry& e : m_entries) {
            if (e.first == nKey)
                return &e.second;
            if (e.first > nKey)
                break;
        }
        return nullptr;
    }
    void Set(int nKey, const V& value)
    {
        auto it = std::lower_bound(m_entries.begin(), m_entries.end(), nKey,
                                   [](const Entry& e, int k) { return e.first < k; });
        if (it != m_entries.end() && it->first == nKey)
            it->second = value;
        else
            m_entries.insert(it, Entry(nKey, value));
    }
    void Erase(int nKey)
    {
        m_entries.erase(
            std::remove_if(m_entries.begin(), m_entries.end(), [nKey](const Entry& e) { return e.first == nKey; }),
            m_entries.end());
    }
    size_t size() const { return m_entries.size(); }
    typename std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};

class DIAGRAMKIT_EXPORT CODComponent : public CObject {
    DECLARE_SERIAL(CODComponent)
public:
    CODComponent();
    ~CODComponent() override;

    DWORD GetID() const { return m_id; }
    void SetID(DWORD id) { m_id = id; }
    CString GetType() const { return GetString(OD_PROP_TYPE); }
    void SetType(const CString& type) { SetString(OD_PROP_TYPE, type); }
    CString GetName() const { return GetString(OD_PROP_NAME); }
    void SetName(const CString& name) { SetString(OD_PROP_NAME, name); }
    BOOL IsGroup() const { return GetType() == "Group"; }

    // Numbered properties: numbers and texts; a missing value gives the default.
    BOOL HasValue(int nProp) const;
    LONG GetValue(int nProp, LONG nDefault = 0) const;
    void SetValue(int nProp, LONG nValue);
    CString GetString(int nProp) const;
    void SetString(int nProp, const CString& str);
    void ClearValue(int nProp);
    // Named accessors of the numbered properties.
    BOOL IsVisible() const { return GetValue(OD_PROP_VISIBLE, TRUE) != 0; }
    void SetVisible(BOOL bVisible) { SetValue(OD_PROP_VISIBLE, bVisible ? 1 : 0); }
    COLORREF GetLineColor() const { return static_cast<COLORREF>(GetValue(OD_PROP_LINE_COLOR, 0)); }
    void SetLineColor(COLORREF cr) { SetValue(OD_PROP_LINE_COLOR, static_cast<LONG>(cr)); }
    COLORREF GetFillColor() const { return static_cast<COLORREF>(GetValue(OD_PROP_FILL_COLOR, 0xFFFFFF)); }
    void SetFillColor(COLORREF cr) { SetValue(OD_PROP_FILL_COLOR, static_cast<LONG>(cr)); }
    BOOL IsFilled() const { return GetValue(OD_PROP_FILL_NONE, 0) == 0; }
    void SetFilled(BOOL bFilled) { SetValue(OD_PROP_FILL_NONE, bFilled ? 0 : 1); }
    // The line width, 0 (hairline) to 1,000 whatever the property holds.
    int GetLineWidth() const
    {
        const LONG n = GetValue(OD_PROP_LINE_WIDTH, 1);
        return static_cast<int>(n < 0 ? 0 : n > 1000 ? 1000 : n);
    }
    void SetLineWidth(int n) { SetValue(OD_PROP_LINE_WIDTH, n); }
    int GetLineStyle() const { return static_cast<int>(GetValue(OD_PROP_LINE_STYLE, 0)); }
    void SetLineStyle(int n) { SetValue(OD_PROP_LINE_STYLE, n); }
    LONG GetEditFlags() const { return GetValue(OD_PROP_EDIT_FLAGS, OD_EDIT_DEFAULT); }
    void SetEditFlags(LONG n) { SetValue(OD_PROP_EDIT_FLAGS, n); }
    BOOL IsSelectable() const { return (GetEditFlags() & OD_EDIT_SELECTABLE) != 0; }
    BOOL IsMovable() const { return (GetEditFlags() & OD_EDIT_MOVABLE) != 0; }
    BOOL IsDeletable() const { return (GetEditFlags() & OD_EDIT_DELETABLE) != 0; }
    BOOL IsEditable() const { return GetValue(OD_PROP_EDITABLE, 0) != 0; }
    // The font (property 30): the component's own, else its parent's, else the default.
    CODFont GetFont() const;
    void SetFont(const CODFont& font);
    BOOL HasFont() const { return m_hasFont; }

    // The tree. A component owns its children.
    CODComponent* GetParent() const { return m_pParent; }
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    CODComponent* GetChild(int i) const;
    void AppendChild(CODComponent* pChild);
    void InsertChild(int nIndex, CODComponent* pChild);
    // Takes the child out of the tree; the caller owns it.
    CODComponent* DetachChild(CODComponent* pChild);
    int IndexOfChild(const CODComponent* pChild) const;
    // The model the component lies in (walking up), or null.
    virtual CODModel* GetModel() const;
    // The component right under the model (itself for a top-level component).
    CODComponent* GetTopLevel() const;
    // The descendants (depth first, in order) that are of a class, or all.
    void CollectDescendants(std::vector<CODComponent*>& out, const CRuntimeClass* pClass = nullptr) const;

    // Geometry. GetBounds covers the component and its children.
    virtual CRect GetOwnBounds() const;
    CRect GetBounds() const;
    virtual void Translate(int dx, int dy);
    virtual BOOL HitTest(CPoint pt, int nTolerance) const;
    // Drawing: OnDraw paints the component itself, Draw it and its children.
    virtual void Draw(CDC* pDC);
    virtual void OnDraw(CDC* pDC);

    // A deep copy through the archive form: the same classes and values, new
    // objects, no connections to anything outside the copy.
    CODComponent* Clone() const;
    void Serialize(CArchive& ar) override;
    // The model's notice that the component's geometry or looks changed.
    void NotifyChanged();

    // Writes a component (class name and data) or reads one; reading creates
    // only registered classes derived from CODComponent and throws a
    // CArchiveException on anything else (nesting is bounded too).
    static void StoreComponent(CArchive& ar, const CODComponent* pComp);
    static CODComponent* LoadComponent(CArchive& ar);

    // The scene item that draws the component (top-level components of a
    // model with a scene); the model's bookkeeping.
    QGraphicsItem* m_pItem = nullptr;

protected:
    // Called when the tree under the component changed (a child was added or taken).
    virtual void OnChildrenChanged() {}
    // Called after Translate moved the component and its children.
    virtual void OnMoved(int dx, int dy);

private:
    DWORD m_id = 0;
    CODComponent* m_pParent = nullptr;
    std::vector<CODComponent*> m_children;
    CODValueTable<LONG> m_values;
    CODValueTable<CString> m_strings;
    CODFont m_font;
    bool m_hasFont = false;
};

// A rectangle, ellipse or rounded rectangle.
class DIAGRAMKIT_EXPORT CODRectComponent : public CODComponent {
    DECLARE_SERIAL(CODRectComponent)
public:
    enum Shape { rectangle = 0, ellipse = 1, roundRect = 2 };
    CODRectComponent() = default;
    CODRectComponent(const CRect& rect, Shape shape = rectangle);
    CRect GetRect() const { return m_rect; }
    void SetRect(const CRect& rect);
    Shape GetShape() const { return m_shape; }
    CRect GetOwnBounds() const override;
    void Translate(int dx, int dy) override;
    BOOL HitTest(CPoint pt, int nTolerance) const override;
    void OnDraw(CDC* pDC) override;
    void Serialize(CArchive& ar) override;

private:
    CRect m_rect;
    Shape m_shape = rectangle;
};

// A polyline, or a polygon when closed.
class DIAGRAMKIT_EXPORT CODLineComponent : public CODComponent {
    DECLARE_SERIAL(CODLineComponent)
public:
    CODLineComponent() = default;
    explicit CODLineComponent(const std::vector<CPoint>& points, BOOL bClosed = FALSE);
    const std::vector<CPoint>& GetPoints() const { return m_points; }
    void SetPoints(const std::vector<CPoint>& points);
    BOOL IsClosed() const { return m_bClosed; }
    CRect GetOwnBounds() const override;
    void Translate(int dx, int dy) override;
    BOOL HitTest(CPoint pt, int nTolerance) const override;
    void OnDraw(CDC* pDC) override;
    void Serialize(CArchive& ar) override;

private:
    std::vector<CPoint> m_points;
    BOOL m_bClosed = FALSE;
};

// A text in a box; a symbol's or link's label is a text child marked as label.
class DIAGRAMKIT_EXPORT CODTextComponent : public CODComponent {
    DECLARE_SERIAL(CODTextComponent)
public:
    CODTextComponent() = default;
    CODTextComponent(const CString& text, const CRect& rect);
    CString GetText() const { return m_text; }
    void SetText(const CString& text);
    CRect GetRect() const { return m_rect; }
    void SetRect(const CRect& rect);
    BOOL IsLabel() const { return m_bLabel; }
    void SetLabel(BOOL bLabel) { m_bLabel = bLabel; }
    // The line colour (property 11) when the text has one, else its font's.
    COLORREF GetTextColor() const
    {
        return static_cast<COLORREF>(GetValue(OD_PROP_LINE_COLOR, static_cast<LONG>(GetFont().m_color)));
    }
    // Sizes the box to the text (kept centred) when property 8 is set.
    void FitToText();
    CRect GetOwnBounds() const override;
    void Translate(int dx, int dy) override;
    BOOL HitTest(CPoint pt, int nTolerance) const override;
    void OnDraw(CDC* pDC) override;
    void Serialize(CArchive& ar) override;

private:
    CString m_text;
    CRect m_rect;
    BOOL m_bLabel = FALSE;
};

// A connection point. A symbol's port has a centre, a size, visibility and a
// fill; links attach to it. A link's two ends are ports of the link, each
// attached to at most one symbol port.
class DIAGRAMKIT_EXPORT CODPortComponent : public CODComponent {
    DECLARE_SERIAL(CODPortComponent)
public:
    CODPortComponent();
    explicit CODPortComponent(CPoint center, int nRadius = 4);
    ~CODPortComponent() override;

    CPoint GetCenter() const { return m_center; }
    void SetCenter(CPoint pt);
    int GetRadius() const { return m_radius; }
    // The symbol (or link) the port belongs to.
    CODSymbolComponent* GetOwner() const;
    BOOL IsLinkEnd() const;

    // The ports attached to this one: for a symbol port the ends of links, for
    // a link end the one symbol port (or none).
    const std::vector<CODPortComponent*>& GetConnections() const { return m_connections; }
    CODPortComponent* GetAttached() const { return m_connections.empty() ? nullptr : m_connections.front(); }
    int GetConnectionCount() const { return static_cast<int>(m_connections.size()); }
    // The connection test, asked of this port about another; the default
    // asks the owner (CODSymbolComponent::AcceptConnection).
    virtual BOOL AcceptsConnection(CODPortComponent* pOther) const;
    // Joins two ports (no test) and tells both owners; Disconnect parts them.
    static void Connect(CODPortComponent* pLinkEnd, CODPortComponent* pSymbolPort);
    static void Disconnect(CODPortComponent* pLinkEnd, CODPortComponent* pSymbolPort);
    void DisconnectAll();

    // The user object: any registered creatable class, made by name; owned.
    BOOL CreateUserObject(const char* lpszClassName);
    CObject* GetUserObject() const { return m_pUserObject; }
    CString GetUserClassName() const { return m_userClass; }

    // Where a link end was attached in an archive or a copy: the id of the
    // symbol and the index of its port (0 when free); resolved by the model.
    DWORD m_attachSymbolId = 0;
    int m_attachPortIndex = -1;

    CRect GetOwnBounds() const override;
    void Translate(int dx, int dy) override;
    BOOL HitTest(CPoint pt, int nTolerance) const override;
    void OnDraw(CDC* pDC) override;
    void Serialize(CArchive& ar) override;

protected:
    void OnMoved(int dx, int dy) override;

private:
    CPoint m_center;
    int m_radius = 4;
    std::vector<CODPortComponent*> m_connections;
    CObject* m_pUserObject = nullptr;
    CString m_userClass;
};

// A symbol: a drawing of named children (rectangles, lines, texts, groups),
// ordered ports and a type text, made in code or from a drawing resource.
class DIAGRAMKIT_EXPORT CODSymbolComponent : public CODComponent {
    DECLARE_SERIAL(CODSymbolComponent)
public:
    CODSymbolComponent();
    ~CODSymbolComponent() override;

    // Builds the drawing of resource nID (RCDATA; the form is in the README)
    // from the current resource chain; FALSE when it is missing or bad.
    virtual BOOL Create(UINT nID);
    // Builds the drawing from the text of a drawing resource.
    BOOL CreateFromText(const char* pText, size_t nLength);

    // Ports in drawing order (not those of child symbols or links).
    int GetPortCount() const;
    CODPortComponent* GetPort(int i) const;
    int IndexOfPort(const CODPortComponent* pPort) const;
    CODPortComponent* AddPort(CPoint center, const CString& name = CString());
    CODPortComponent* PortAt(CPoint pt, int nTolerance) const;
    // The named child (searching the drawing's groups), or null.
    CODComponent* FindChild(const CString& name) const;

    // The label: the first text child marked as label.
    CODTextComponent* GetLabel() const;
    CODTextComponent* SetLabelText(const CString& text);
    // Puts the label where it belongs after the symbol's shape changed; a
    // symbol's label moves with it and stays, a link's sits on the middle of
    // its route (unless property 42 of the label is 0).
    virtual void PlaceLabel() {}

    // Connection test and notices. AcceptConnection decides whether a link
    // end may attach to one of this symbol's ports; the default accepts when
    // the port is visible and connectable (property 210).
    virtual BOOL AcceptConnection(const CODPortComponent* pOwnPort, const CODPortComponent* pOther) const;
    virtual void OnConnect(CODPortComponent* pOwnPort, CODPortComponent* pOther);
    virtual void OnDisconnect(CODPortComponent* pOwnPort, CODPortComponent* pOther);
    // The links attached to this symbol's ports.
    std::vector<CODLinkComponent*> GetLinks() const;

    void Serialize(CArchive& ar) override;

protected:
    void OnChildrenChanged() override { m_portsValid = false; }

private:
    void CollectPorts() const;
    mutable std::vector<CODPortComponent*> m_ports;
    mutable bool m_portsValid = false;
};

// A link: a polyline from its tail port to its head port, free or orthogonal,
// with inner vertices, arrow ends and children (a label, attached symbols).
// A link is a symbol whose ports 0 and 1 are its two ends.
class DIAGRAMKIT_EXPORT CODLinkComponent : public CODSymbolComponent {
    DECLARE_SERIAL(CODLinkComponent)
public:
    enum End { tail = 0, head = 1 };
    enum Arrow { arrowNone = 0, arrowOpen = 1, arrowFilled = 2, arrowCircle = 3 };
    CODLinkComponent();

    CODPortComponent* GetEnd(End end) const;
    CODPortComponent* GetTailPort() const { return GetEnd(tail); }
    CODPortComponent* GetHeadPort() const { return GetEnd(head); }
    // The symbol ports the ends are attached to, or null.
    CODPortComponent* GetSourcePort() const;
    CODPortComponent* GetTargetPort() const;
    // The symbols owning those ports, or null.
    CODSymbolComponent* GetSourceSymbol() const;
    CODSymbolComponent* GetTargetSymbol() const;

    // The vertices: the tail's centre, the inner points, the head's centre.
    std::vector<CPoint> GetVertices() const;
    void SetVertices(const std::vector<CPoint>& points);
    int GetVertexCount() const { return static_cast<int>(m_inner.size()) + 2; }
    CPoint GetVertex(int i) const;
    void SetVertex(int i, CPoint pt);
    // The drawn route: the vertices, with elbows inserted when orthogonal.
    std::vector<CPoint> GetRoute() const;
    BOOL IsOrthogonal() const { return m_bOrthogonal; }
    void SetOrthogonal(BOOL b);
    Arrow GetArrow(End end) const { return m_arrows[end]; }
    void SetArrow(End end, Arrow arrow) { m_arrows[end] = arrow; }

    // Moving an end: BeginMoveEnd detaches it (remembered for CancelMoveEnd);
    // MoveEnd follows the pointer; AttachEnd attaches it to a port when both
    // sides accept, else leaves it free at its point. TRUE when attached.
    // BeginMoveEnd and AttachEnd are virtual: a program's link may take
    // part in the move (for example to hand it to the symbol it leaves).
    virtual void BeginMoveEnd(End end);
    void MoveEnd(End end, CPoint pt);
    virtual BOOL AttachEnd(End end, CODPortComponent* pPort);
    // Whether the end may attach to the port: asked both ways.
    BOOL CanAttach(End end, CODPortComponent* pPort) const;
    // An attached port moved: the end follows.
    void OnPortMoved(CODPortComponent* pEnd);
    // The middle of the route (the label's place).
    CPoint GetRouteMiddle() const;
    void PlaceLabel() override;

    CRect GetOwnBounds() const override;
    void Translate(int dx, int dy) override;
    BOOL HitTest(CPoint pt, int nTolerance) const override;
    void OnDraw(CDC* pDC) override;
    void Serialize(CArchive& ar) override;

private:
    void EnsureEnds();
    std::vector<CPoint> m_inner;
    BOOL m_bOrthogonal = FALSE;
    Arrow m_arrows[2] = {arrowNone, arrowFilled};
};

// While one lives on a thread, components are read (LoadComponent) only of
// the classes it lists, each found by its archive name: any other name
// refuses the stream, and a name that two modules register (programs with
// classes of one name in namespaces of their own) takes the listed class.
// Lists nest; the innermost one holds.
class DIAGRAMKIT_EXPORT CODClassAllowList {
public:
    explicit CODClassAllowList(std::vector<CRuntimeClass*> classes);
    ~CODClassAllowList();
    CODClassAllowList(const CODClassAllowList&) = delete;
    CODClassAllowList& operator=(const CODClassAllowList&) = delete;
    // The listed class of the name, or null; bActive tells whether a list lives.
    static CRuntimeClass* Find(const char* pszName, bool& bActive);

private:
    std::vector<CRuntimeClass*> m_classes;
    CODClassAllowList* m_pPrevious = nullptr;
};

// The components of a command or a selection, in order.
using CODComponentSet = std::vector<CODComponent*>;

// Distance in logical units from a point to a segment.
DIAGRAMKIT_EXPORT double ODDistanceToSegment(CPoint pt, CPoint a, CPoint b);
