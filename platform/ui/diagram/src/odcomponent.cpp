// The component tree: properties, children, geometry, drawing, the archive
// form, and the drawing elements (rectangles, lines, texts).
#include "odarchive_p.h"
#include "odpaint_p.h"

#include <afx/carchive.h>
#include <afx/cdc.h>
#include <afx/cexception.h>
#include <afx/cmemfile.h>
#include <diagramkit/odcomponent.h>
#include <diagramkit/odmodel.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <memory>

// Holds diagram components as a tree in which a parent owns its children, and gives rectangles,
// lines and texts their geometry, hit tests, drawing and archive form. Derived classes handle
// their own shape and pass on to CODComponent, which walks the children. Structural changes run
// through InsertChild and DetachChild, which keep the model's IDs and the ancestors informed.
// StoreComponent writes a class name before the object's data, and LoadComponent uses that name to
// create the object before calling Serialize. Clone is a store and a load through memory. The
// odpaint helpers turn component properties into Qt pens, brushes and fonts.
IMPLEMENT_SERIAL(CODComponent, CObject, 1)
IMPLEMENT_SERIAL(CODRectComponent, CODComponent, 1)
IMPLEMENT_SERIAL(CODLineComponent, CODComponent, 1)
IMPLEMENT_SERIAL(CODTextComponent, CODComponent, 1)

namespace {

// Limits of the archive form: a stream claiming more is refused.
constexpr DWORD kMaxProperties = 4096;
// This bounds the children of a single component, not the size of a whole tree.
constexpr DWORD kMaxChildren = 1000000;
constexpr DWORD kMaxPoints = 100000;
// LoadComponent calls itself through Serialize for nested children, so this bounds the stack
// depth: 64 levels load, the 65th is refused.
constexpr int kMaxNesting = 64;
constexpr int kMaxClassName = 128;
// Counts the LoadComponent calls now open on this thread, so loads on other threads do not add to
// it.
thread_local int t_nesting = 0;

// Reads a count and throws badIndex when it is above nMax, so that callers can loop up to the
// result without a check of their own. A count equal to nMax is accepted.
DWORD ReadCountBounded(CArchive& ar, DWORD nMax)
{
    DWORD n = 0;
    ar >> n;
    if (n > nMax)
        AfxThrowArchiveException(CArchiveException::badIndex);
    return n;
}

void StoreRect(CArchive& ar, const CRect& r)
{
    ar << static_cast<LONG>(r.left) << static_cast<LONG>(r.top) << static_cast<LONG>(r.right)
       << static_cast<LONG>(r.bottom);
}

// The four reads go into named variables because C++ leaves the evaluation order of function
// arguments open; the order here must match StoreRect.
CRect LoadRect(CArchive& ar)
{
    const LONG l = odarchive::ReadCoordinate(ar);
    const LONG t = odarchive::ReadCoordinate(ar);
    const LONG r = odarchive::ReadCoordinate(ar);
    const LONG b = odarchive::ReadCoordinate(ar);
    return CRect(l, t, r, b);
}

void StorePoints(CArchive& ar, const std::vector<CPoint>& pts)
{
    ar << static_cast<DWORD>(pts.size());
    for (const CPoint& p : pts)
        ar << static_cast<LONG>(p.x) << static_cast<LONG>(p.y);
}

std::vector<CPoint> LoadPoints(CArchive& ar)
{
    const DWORD n = ReadCountBounded(ar, kMaxPoints);
    // The vector grows as points arrive and reserves nothing from the count, so a stream that
    // claims 100000 points but ends early costs little memory.
    std::vector<CPoint> pts;
    for (DWORD i = 0; i < n; ++i) {
        const LONG x = odarchive::ReadCoordinate(ar);
        const LONG y = odarchive::ReadCoordinate(ar);
        pts.emplace_back(x, y);
    }
    return pts;
}

CRect Normalized(CRect r)
{
    r.NormalizeRect();
    return r;
}

// A QRect built from two points includes both corners, while a CRect excludes its right and bottom
// edge, hence the -1. CRect(0, 0, 10, 5) becomes the corners (0, 0) and (9, 4), again 10 wide and
// 5 high.
QRect ToQRect(const CRect& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

} // namespace

namespace odpaint {

QPen Pen(const CODComponent& comp)
{
    const int style = comp.GetLineStyle();
    Qt::PenStyle ps = Qt::SolidLine;
    // Style values without a case of their own, 0 and 4 among them, give a solid line.
    switch (style) {
    case 1: ps = Qt::DashLine; break;
    case 2: ps = Qt::DotLine; break;
    case 3: ps = Qt::DashDotLine; break;
    case 5: ps = Qt::NoPen; break;
    default: break;
    }
    QPen pen(Color(comp.GetLineColor()), comp.GetLineWidth(), ps);
    // A cosmetic pen keeps its width on screen whatever the painter's scale. Width 0 is drawn as
    // such a hairline; other widths scale with the diagram.
    pen.setCosmetic(comp.GetLineWidth() == 0);
    return pen;
}

QFont Font(const CODFont& font, int nUnitsPerInch)
{
    // The last font made is kept: a diagram's texts mostly share one.
    thread_local CODFont lastFont;
    // Starts at 0 so that the first call with a positive unit count misses, even when the wanted
    // font equals a default CODFont.
    thread_local int lastUnits = 0;
    thread_local QFont last;
    // The unit count belongs to the key because the pixel size below depends on it.
    if (lastUnits == nUnitsPerInch && lastFont == font)
        return last;
    QFont f(QString::fromUtf8(font.m_face.GetString()));
    // Points are 1/72 inch; adding 36 rounds to the nearest unit. For 10 points at 100 units per
    // inch, (1000 + 36) / 72 gives 14. The lower bound of 1 is there because Qt rejects a pixel
    // size of 0 or less.
    f.setPixelSize(std::max(1, (font.m_pointSize * nUnitsPerInch + 36) / 72));
    f.setWeight(font.m_weight >= 600 ? QFont::Bold : QFont::Normal);
    f.setItalic(font.m_italic);
    f.setUnderline(font.m_underline);
    f.setStrikeOut(font.m_strikeOut);
    lastFont = font;
    lastUnits = nUnitsPerInch;
    last = f;
    return f;
}

// A component outside a model has no unit setting to ask for, so 100 stands in.
int UnitsPerInch(const CODComponent& comp)
{
    const CODModel* m = comp.GetModel();
    return m ? m->GetUnitsPerInch() : 100;
}

// Skips the call when the painter already has this pen, which spares state changes when neighbours
// share a style. SetBrush and SetFont do the same.
void SetPen(QPainter& p, const QPen& pen)
{
    if (p.pen() != pen)
        p.setPen(pen);
}

void SetBrush(QPainter& p, const QBrush& brush)
{
    if (p.brush() != brush)
        p.setBrush(brush);
}

void SetFont(QPainter& p, const QFont& font)
{
    if (p.font() != font)
        p.setFont(font);
}

} // namespace odpaint

// odpaint::Font relies on this comparison for its cached font. A field that affects the look but
// is not compared here would make it return the previous font.
bool CODFont::operator==(const CODFont& o) const
{
    return m_face == o.m_face && m_pointSize == o.m_pointSize && m_weight == o.m_weight && m_italic == o.m_italic &&
           m_underline == o.m_underline && m_strikeOut == o.m_strikeOut && m_height == o.m_height &&
           m_color == o.m_color;
}

// Projects pt on the line through a and b, with t as the position along the segment, and measures
// to that spot. For a (0, 0), b (10, 0) and pt (3, 4), t is 0.3 and the distance 4. For pt (13,
// 4), t is cut from 1.3 to 1, so the distance to b counts: 5. If a equals b, t is 0 and the
// distance to a results.
double ODDistanceToSegment(CPoint pt, CPoint a, CPoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((pt.x - a.x) * dx + (pt.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double px = a.x + t * dx - pt.x, py = a.y + t * dy - pt.y;
    return std::sqrt(px * px + py * py);
}

// CODComponent

CODComponent::CODComponent() = default;

CODComponent::~CODComponent()
{
    // Children are owned and go with their parent. The destructor does not take the component out
    // of its own parent's list, so an attached component must go through DetachChild before it is
    // deleted; otherwise the parent would delete it again.
    for (CODComponent* c : m_children) {
        c->m_pParent = nullptr;
        delete c;
    }
}

// Numbers, strings and the font are kept in separate stores, so a property counts as set if one of
// them has it.
BOOL CODComponent::HasValue(int nProp) const
{
    return m_values.Find(nProp) || m_strings.Find(nProp) || (nProp == OD_PROP_FONT && m_hasFont);
}

LONG CODComponent::GetValue(int nProp, LONG nDefault) const
{
    const LONG* v = m_values.Find(nProp);
    return v ? *v : nDefault;
}

// Stores the number without telling the model. A caller that wants the change shown must call
// NotifyChanged itself.
void CODComponent::SetValue(int nProp, LONG nValue)
{
    m_values.Set(nProp, nValue);
}

CString CODComponent::GetString(int nProp) const
{
    const CString* v = m_strings.Find(nProp);
    return v ? *v : CString();
}

void CODComponent::SetString(int nProp, const CString& str)
{
    m_strings.Set(nProp, str);
}

// The same number may be present as a value and as a string; both go. Clearing the font drops the
// flag, after which GetFont looks to the ancestors again.
void CODComponent::ClearValue(int nProp)
{
    m_values.Erase(nProp);
    m_strings.Erase(nProp);
    if (nProp == OD_PROP_FONT)
        m_hasFont = false;
}

// Fonts are inherited: the nearest component with its own font wins, starting from this one. With
// none up to the root, a default CODFont is returned.
CODFont CODComponent::GetFont() const
{
    for (const CODComponent* c = this; c; c = c->m_pParent)
        if (c->m_hasFont)
            return c->m_font;
    return CODFont();
}

void CODComponent::SetFont(const CODFont& font)
{
    m_font = font;
    m_hasFont = true;
}

CODComponent* CODComponent::GetChild(int i) const
{
    return i >= 0 && i < GetChildCount() ? m_children[static_cast<size_t>(i)] : nullptr;
}

void CODComponent::AppendChild(CODComponent* pChild)
{
    InsertChild(-1, pChild);
}

// Takes ownership of pChild. A null child or one that already has a parent is silently ignored,
// and the latter stays where it was. A negative or too large index appends.
void CODComponent::InsertChild(int nIndex, CODComponent* pChild)
{
    if (!pChild || pChild->m_pParent)
        return;
    if (nIndex < 0 || nIndex > GetChildCount())
        nIndex = GetChildCount();
    m_children.insert(m_children.begin() + nIndex, pChild);
    pChild->m_pParent = this;
    // The parent link is set before the model hands out IDs. During a load of a detached tree
    // there is no model, so the IDs from the archive stay as read.
    if (CODModel* m = GetModel())
        m->GiveIDs(pChild);
    // Ancestors are told too, because a change deep in the tree can alter what they derive from
    // their content, such as bounds.
    for (CODComponent* c = this; c; c = c->m_pParent)
        c->OnChildrenChanged();
}

// Gives ownership back to the caller, or returns null if pChild is not a direct child. The IDs are
// dropped while the child is still in the list.
CODComponent* CODComponent::DetachChild(CODComponent* pChild)
{
    auto it = std::find(m_children.begin(), m_children.end(), pChild);
    if (it == m_children.end())
        return nullptr;
    if (CODModel* m = GetModel())
        m->DropIDs(pChild);
    m_children.erase(it);
    pChild->m_pParent = nullptr;
    for (CODComponent* c = this; c; c = c->m_pParent)
        c->OnChildrenChanged();
    return pChild;
}

int CODComponent::IndexOfChild(const CODComponent* pChild) const
{
    auto it = std::find(m_children.begin(), m_children.end(), pChild);
    return it == m_children.end() ? -1 : static_cast<int>(it - m_children.begin());
}

// Asks up the parent chain; a root that does not answer for itself gives null, as for a component
// not yet inserted.
CODModel* CODComponent::GetModel() const
{
    return m_pParent ? m_pParent->GetModel() : nullptr;
}

// Climbs until the parent is the model or there is none. For a part nested in a group this gives
// the outermost group; in a detached tree it gives the root.
CODComponent* CODComponent::GetTopLevel() const
{
    const CODComponent* c = this;
    while (c->m_pParent && !c->m_pParent->IsKindOf(RUNTIME_CLASS(CODModel)))
        c = c->m_pParent;
    return const_cast<CODComponent*>(c);
}

// Lists a component before its own descendants and leaves out this one. The class filter affects
// what is listed, not the descent: children of a component that does not match are still visited.
void CODComponent::CollectDescendants(std::vector<CODComponent*>& out, const CRuntimeClass* pClass) const
{
    for (CODComponent* c : m_children) {
        if (!pClass || c->IsKindOf(pClass))
            out.push_back(c);
        c->CollectDescendants(out, pClass);
    }
}

CRect CODComponent::GetOwnBounds() const
{
    return CRect();
}

// Joins the component's own extent with that of its children, hidden ones included.
CRect CODComponent::GetBounds() const
{
    CRect r = GetOwnBounds();
    for (const CODComponent* c : m_children) {
        const CRect b = c->GetBounds();
        // A child without extent is skipped, so that its empty rectangle at the origin does not
        // stretch the result to (0, 0).
        if (b.IsRectEmpty())
            continue;
        if (r.IsRectEmpty())
            r = b;
        else
            r.UnionRect(&r, &b);
    }
    return r;
}

// Moves the children first and then calls OnMoved. Overrides shift their own geometry before
// calling this, so OnMoved finds the whole subtree in its new place. The model is not notified.
void CODComponent::Translate(int dx, int dy)
{
    for (CODComponent* c : m_children)
        c->Translate(dx, dy);
    OnMoved(dx, dy);
}

void CODComponent::OnMoved(int, int) {}

// The base has no shape of its own and is hit through its children. A hidden component hides its
// subtree from hit tests, as it does in Draw.
BOOL CODComponent::HitTest(CPoint pt, int nTolerance) const
{
    if (!IsVisible())
        return FALSE;
    for (const CODComponent* c : m_children)
        if (c->HitTest(pt, nTolerance))
            return TRUE;
    return FALSE;
}

void CODComponent::Draw(CDC* pDC)
{
    if (!IsVisible())
        return;
    // The component is painted before its children, so they lie on top of it, later children above
    // earlier ones.
    OnDraw(pDC);
    for (CODComponent* c : m_children)
        c->Draw(pDC);
}

void CODComponent::OnDraw(CDC*) {}

void CODComponent::NotifyChanged()
{
    if (CODModel* m = GetModel())
        m->UpdateComponent(this);
}

// Returns a detached copy owned by the caller, with the same IDs as the original, or null when
// loading fails. The copy is read by LoadComponent, so its limits hold here too: a tree deeper
// than kMaxNesting, or a class missing from an active CODClassAllowList, gives null.
CODComponent* CODComponent::Clone() const
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        StoreComponent(ar, this);
        // Close flushes the archive's buffer into the file; without it the load below could find
        // the data cut short.
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    try {
        CODComponent* p = LoadComponent(ar);
        ar.Close();
        return p;
    } catch (CException* e) {
        e->Delete();
        // Abort lets go of the file without the normal closing work, which could throw again after
        // the failed read.
        ar.Abort();
        return nullptr;
    }
}

void CODComponent::StoreComponent(CArchive& ar, const CODComponent* pComp)
{
    ar << CString(pComp->GetRuntimeClass()->m_lpszClassName);
    const_cast<CODComponent*>(pComp)->Serialize(ar);
}

namespace {
// The innermost list in force on this thread; null means that class names are looked up among the
// registered classes.
thread_local CODClassAllowList* t_pAllowList = nullptr;
} // namespace

// Puts this list in force for the object's lifetime and remembers the one before. Lists must
// therefore end in reverse order of creation and on the same thread, as local variables do.
CODClassAllowList::CODClassAllowList(std::vector<CRuntimeClass*> classes)
    : m_classes(std::move(classes)),
      m_pPrevious(t_pAllowList)
{
    t_pAllowList = this;
}

CODClassAllowList::~CODClassAllowList()
{
    t_pAllowList = m_pPrevious;
}

// bActive tells the two kinds of null apart: no list in force, or a list that lacks the name.
// LoadComponent falls back to the class registry in the first case alone. Outer lists are not
// consulted.
CRuntimeClass* CODClassAllowList::Find(const char* pszName, bool& bActive)
{
    bActive = t_pAllowList != nullptr;
    if (!bActive || pszName == nullptr)
        return nullptr;
    for (CRuntimeClass* pClass : t_pAllowList->m_classes)
        if (pClass != nullptr && std::strcmp(pClass->m_lpszClassName, pszName) == 0)
            return pClass;
    return nullptr;
}

// Creates the object named in the stream and lets it read itself. The caller owns the result; bad
// input throws and leaves nothing behind.
CODComponent* CODComponent::LoadComponent(CArchive& ar)
{
    struct Depth {
        Depth()
        {
            if (++t_nesting > kMaxNesting) {
                // A constructor that throws gets no destructor call, so the count must be taken
                // back here.
                --t_nesting;
                AfxThrowArchiveException(CArchiveException::badIndex);
            }
        }
        ~Depth() { --t_nesting; }
    } depth;
    CString name;
    ar >> name;
    if (name.GetLength() == 0 || name.GetLength() > kMaxClassName)
        AfxThrowArchiveException(CArchiveException::badClass);
    bool bListed = false;
    CRuntimeClass* pClass = CODClassAllowList::Find(name.GetString(), bListed);
    if (!bListed)
        pClass = CRuntimeClass::FromName(name.GetString());
    // A class must derive from CODComponent, be creatable by name and not be a model; a model
    // cannot be nested in a diagram as a component.
    if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CODComponent)) || !pClass->m_pfnCreateObject ||
        pClass->IsDerivedFrom(RUNTIME_CLASS(CODModel)))
        AfxThrowArchiveException(CArchiveException::badClass);
    // Holds the object while Serialize runs. If that throws, the object is deleted together with
    // the children it has read so far.
    std::unique_ptr<CObject> obj(pClass->CreateObject());
    auto* comp = dynamic_cast<CODComponent*>(obj.get());
    if (!comp)
        AfxThrowArchiveException(CArchiveException::badClass);
    comp->Serialize(ar);
    obj.release();
    return comp;
}

// Storing and loading must keep the same field order. Loading expects a fresh object: values,
// strings and children are added to those present, and a font byte of 0 leaves the current font
// alone.
void CODComponent::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1) << m_id;
        ar << static_cast<DWORD>(m_values.size());
        for (const auto& [k, v] : m_values)
            ar << static_cast<LONG>(k) << v;
        ar << static_cast<DWORD>(m_strings.size());
        for (const auto& [k, s] : m_strings)
            ar << static_cast<LONG>(k) << s;
        // 2: the font with its strike-out, height and colour after the
        // first form's fields (1, still read, has none of them).
        ar << static_cast<BYTE>(m_hasFont ? 2 : 0);
        if (m_hasFont)
            ar << m_font.m_face << static_cast<LONG>(m_font.m_pointSize) << static_cast<LONG>(m_font.m_weight)
               << static_cast<BYTE>(m_font.m_italic) << static_cast<BYTE>(m_font.m_underline)
               << static_cast<BYTE>(m_font.m_strikeOut) << static_cast<LONG>(m_font.m_height)
               << static_cast<DWORD>(m_font.m_color);
        ar << static_cast<DWORD>(m_children.size());
        for (const CODComponent* c : m_children)
            StoreComponent(ar, c);
        return;
    }
    odarchive::ReadVersion(ar, 1);
    ar >> m_id;
    DWORD n = ReadCountBounded(ar, kMaxProperties);
    for (DWORD i = 0; i < n; ++i) {
        LONG k, v;
        ar >> k >> v;
        m_values.Set(k, v);
    }
    n = ReadCountBounded(ar, kMaxProperties);
    for (DWORD i = 0; i < n; ++i) {
        LONG k;
        CString s;
        ar >> k >> s;
        m_strings.Set(k, s);
    }
    BYTE hasFont = 0;
    ar >> hasFont;
    // 0 stands for no font, 1 for the shorter font record and 2 for the longer one; a higher value
    // is refused.
    if (hasFont > 2)
        AfxThrowArchiveException(CArchiveException::badIndex);
    if (hasFont != 0) {
        LONG size, weight;
        BYTE italic, underline;
        ar >> m_font.m_face >> size >> weight >> italic >> underline;
        // Checked before the numbers reach the font: sizes 1 to 1000 and weights 0 to 1000 pass.
        if (size < 1 || size > 1000 || weight < 0 || weight > 1000)
            AfxThrowArchiveException(CArchiveException::badIndex);
        m_font.m_pointSize = size;
        m_font.m_weight = weight;
        m_font.m_italic = italic != 0;
        m_font.m_underline = underline != 0;
        // The shorter record lacks these three fields, so they get defaults here and are
        // overwritten below for form 2.
        m_font.m_strikeOut = false;
        m_font.m_height = 0;
        m_font.m_color = 0;
        if (hasFont == 2) {
            BYTE strikeOut;
            LONG height;
            DWORD color;
            ar >> strikeOut >> height >> color;
            if (height < -10000 || height > 10000 || color > 0xFFFFFF)
                AfxThrowArchiveException(CArchiveException::badIndex);
            m_font.m_strikeOut = strikeOut != 0;
            m_font.m_height = height;
            m_font.m_color = color;
        }
        // Set last, after the range checks have passed.
        m_hasFont = true;
    }
    n = ReadCountBounded(ar, kMaxChildren);
    for (DWORD i = 0; i < n; ++i)
        AppendChild(LoadComponent(ar));
}

// CODRectComponent

CODRectComponent::CODRectComponent(const CRect& rect, Shape shape) : m_rect(Normalized(rect)), m_shape(shape) {}

void CODRectComponent::SetRect(const CRect& rect)
{
    m_rect = Normalized(rect);
    NotifyChanged();
}

// Half the line width lies outside the rectangle; it is rounded up and one unit is added. A width
// of 4 gives (4 + 1) / 2 + 1 = 3 units on each side.
CRect CODRectComponent::GetOwnBounds() const
{
    CRect r = m_rect;
    const int w = (GetLineWidth() + 1) / 2 + 1;
    r.InflateRect(w, w);
    return r;
}

void CODRectComponent::Translate(int dx, int dy)
{
    m_rect.OffsetRect(dx, dy);
    CODComponent::Translate(dx, dy);
}

// The whole area counts, also for an unfilled shape and for the corners outside an ellipse.
// Children are asked as well, since they may lie beyond the rectangle.
BOOL CODRectComponent::HitTest(CPoint pt, int nTolerance) const
{
    if (!IsVisible())
        return FALSE;
    CRect r = m_rect;
    r.InflateRect(nTolerance, nTolerance);
    return r.PtInRect(pt) || CODComponent::HitTest(pt, nTolerance);
}

void CODRectComponent::OnDraw(CDC* pDC)
{
    QPainter* p = pDC->GetPainter();
    if (!p)
        return;
    odpaint::SetPen(*p, odpaint::Pen(*this));
    odpaint::SetBrush(*p, IsFilled() ? QBrush(odpaint::Color(GetFillColor())) : QBrush(Qt::NoBrush));
    const QRect r = ToQRect(m_rect);
    switch (m_shape) {
    case ellipse: p->drawEllipse(r); break;
    case roundRect: p->drawRoundedRect(r, 8, 8); break;
    default: p->drawRect(r); break;
    }
}

// The base part comes first and this class adds a version number of its own, so the two layouts
// can change independently.
void CODRectComponent::Serialize(CArchive& ar)
{
    CODComponent::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
        StoreRect(ar, m_rect);
        ar << static_cast<BYTE>(m_shape);
    } else {
        odarchive::ReadVersion(ar, 1);
        m_rect = Normalized(LoadRect(ar));
        BYTE s;
        ar >> s;
        // Checked before the cast, so that m_shape does not take a value beyond the last one
        // accepted.
        if (s > roundRect)
            AfxThrowArchiveException(CArchiveException::badIndex);
        m_shape = static_cast<Shape>(s);
    }
}

// CODLineComponent

CODLineComponent::CODLineComponent(const std::vector<CPoint>& points, BOOL bClosed)
    : m_points(points),
      m_bClosed(bClosed)
{}

void CODLineComponent::SetPoints(const std::vector<CPoint>& points)
{
    m_points = points;
    NotifyChanged();
}

CRect CODLineComponent::GetOwnBounds() const
{
    if (m_points.empty())
        return CRect();
    // Starts at the first point and not at an empty rectangle, which would pull the origin into
    // the bounds.
    CRect r(m_points[0].x, m_points[0].y, m_points[0].x, m_points[0].y);
    for (const CPoint& p : m_points) {
        r.left = std::min<LONG>(r.left, p.x);
        r.top = std::min<LONG>(r.top, p.y);
        r.right = std::max<LONG>(r.right, p.x);
        r.bottom = std::max<LONG>(r.bottom, p.y);
    }
    // The margin also gives a horizontal or vertical line a real area; GetBounds would otherwise
    // skip it as empty. A width of 3 adds 1 + 2 = 3 units.
    const int w = GetLineWidth() / 2 + 2;
    r.InflateRect(w, w);
    return r;
}

void CODLineComponent::Translate(int dx, int dy)
{
    for (CPoint& p : m_points)
        p.Offset(dx, dy);
    CODComponent::Translate(dx, dy);
}

BOOL CODLineComponent::HitTest(CPoint pt, int nTolerance) const
{
    if (!IsVisible())
        return FALSE;
    // Tolerance is measured from the edge of the drawn stroke: 3 with a line width of 4 allows 5
    // units from the centre line.
    const double tol = nTolerance + GetLineWidth() / 2.0;
    for (size_t i = 1; i < m_points.size(); ++i)
        if (ODDistanceToSegment(pt, m_points[i - 1], m_points[i]) <= tol)
            return TRUE;
    // A closed line is also hit inside, filled or not. With the odd-even rule, a region enclosed
    // twice by a crossing outline counts as outside.
    if (m_bClosed && m_points.size() > 2) {
        QPolygon poly;
        for (const CPoint& p : m_points)
            poly << QPoint(p.x, p.y);
        if (poly.containsPoint(QPoint(pt.x, pt.y), Qt::OddEvenFill))
            return TRUE;
    }
    return CODComponent::HitTest(pt, nTolerance);
}

void CODLineComponent::OnDraw(CDC* pDC)
{
    QPainter* p = pDC->GetPainter();
    // One point makes no line, so fewer than two draw nothing.
    if (!p || m_points.size() < 2)
        return;
    QPolygon poly;
    poly.reserve(static_cast<int>(m_points.size()));
    for (const CPoint& pt : m_points)
        poly << QPoint(pt.x, pt.y);
    odpaint::SetPen(*p, odpaint::Pen(*this));
    if (m_bClosed) {
        odpaint::SetBrush(*p, IsFilled() ? QBrush(odpaint::Color(GetFillColor())) : QBrush(Qt::NoBrush));
        p->drawPolygon(poly);
    } else {
        p->drawPolyline(poly);
    }
}

void CODLineComponent::Serialize(CArchive& ar)
{
    CODComponent::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
        StorePoints(ar, m_points);
        ar << static_cast<BYTE>(m_bClosed ? 1 : 0);
    } else {
        odarchive::ReadVersion(ar, 1);
        m_points = LoadPoints(ar);
        BYTE c;
        ar >> c;
        m_bClosed = c != 0;
    }
}

// CODTextComponent

CODTextComponent::CODTextComponent(const CString& text, const CRect& rect) : m_text(text), m_rect(Normalized(rect))
{
    // A text starts without a background; OnDraw paints one when filling is switched on.
    SetFilled(FALSE);
}

void CODTextComponent::SetText(const CString& text)
{
    m_text = text;
    // Fitted before the notification, so that the model is told once and finds the final
    // rectangle.
    FitToText();
    NotifyChanged();
}

void CODTextComponent::SetRect(const CRect& rect)
{
    m_rect = Normalized(rect);
    NotifyChanged();
}

// Resizes the rectangle about its centre to the measured text, if OD_PROP_AUTOSIZE is set. It does
// not notify; SetText does that.
void CODTextComponent::FitToText()
{
    // Measuring needs the application's fonts.
    if (GetValue(OD_PROP_AUTOSIZE, 0) == 0 || !QGuiApplication::instance())
        return;
    const QFontMetrics fm(odpaint::Font(GetFont(), odpaint::UnitsPerInch(*this)));
    const QSize s = fm.size(0, QString::fromUtf8(m_text.GetString()));
    const CPoint c = m_rect.CenterPoint();
    const int w = std::max(s.width() + 4, 8), h = std::max(s.height() + 2, 8);
    // The right edge is computed from the left one, so odd sizes survive the halving. With w = 35
    // and the centre at 100, the edges are 83 and 118, again 35 apart.
    m_rect = CRect(c.x - w / 2, c.y - h / 2, c.x - w / 2 + w, c.y - h / 2 + h);
}

CRect CODTextComponent::GetOwnBounds() const
{
    CRect r = m_rect;
    r.InflateRect(1, 1);
    return r;
}

void CODTextComponent::Translate(int dx, int dy)
{
    m_rect.OffsetRect(dx, dy);
    CODComponent::Translate(dx, dy);
}

// The answer rests on the text's own rectangle; unlike the other elements, it does not go on to
// the children.
BOOL CODTextComponent::HitTest(CPoint pt, int nTolerance) const
{
    if (!IsVisible())
        return FALSE;
    CRect r = m_rect;
    r.InflateRect(nTolerance, nTolerance);
    return r.PtInRect(pt);
}

void CODTextComponent::OnDraw(CDC* pDC)
{
    QPainter* p = pDC->GetPainter();
    if (!p)
        return;
    const QRect r = ToQRect(m_rect);
    if (IsFilled()) {
        // Without a pen the background gets no outline. It is painted even when the text is empty.
        odpaint::SetPen(*p, QPen(Qt::NoPen));
        odpaint::SetBrush(*p, QBrush(odpaint::Color(GetFillColor())));
        p->drawRect(r);
    }
    if (m_text.IsEmpty())
        return;
    odpaint::SetFont(*p, odpaint::Font(GetFont(), odpaint::UnitsPerInch(*this)));
    odpaint::SetPen(*p, QPen(odpaint::Color(GetTextColor())));
    const int flags = Qt::AlignCenter | (GetValue(OD_PROP_WRAP, 0) ? Qt::TextWordWrap : 0);
    p->drawText(r, flags, QString::fromUtf8(m_text.GetString()));
}

void CODTextComponent::Serialize(CArchive& ar)
{
    CODComponent::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1) << m_text;
        StoreRect(ar, m_rect);
        ar << static_cast<BYTE>(m_bLabel ? 1 : 0);
    } else {
        odarchive::ReadVersion(ar, 1);
        ar >> m_text;
        // The stored rectangle is taken as it is and not fitted again, so loading does not depend
        // on the fonts available.
        m_rect = Normalized(LoadRect(ar));
        BYTE b;
        ar >> b;
        m_bLabel = b != 0;
    }
}
