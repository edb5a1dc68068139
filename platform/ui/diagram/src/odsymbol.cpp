// Ports, symbols (and their drawings from resources) and links.
#include "odarchive_p.h"
#include "odpaint_p.h"

#include <afx/afxres.h>
#include <afx/carchive.h>
#include <afx/ccmdtarget.h>
#include <afx/cdc.h>
#include <afx/cexception.h>
#include <diagramkit/odcomponent.h>
#include <diagramkit/odmodel.h>

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

// Connects symbols through ports and draws and stores the links between them. A symbol's children
// come from a small text drawing or an archive, and its ports are gathered from that child tree on
// demand. A link is itself a symbol whose first two ports are its ends; joining an end to a symbol
// port writes a pointer into the lists of both. When a symbol port moves, it calls the link back,
// which shifts the end, places the label again and reports the change. Drawing, hit testing,
// bounds and label placement all start from the same computed route.
IMPLEMENT_SERIAL(CODPortComponent, CODComponent, 1)
IMPLEMENT_SERIAL(CODSymbolComponent, CODComponent, 1)
IMPLEMENT_SERIAL(CODLinkComponent, CODSymbolComponent, 1)

namespace {

// Upper limit for the inner vertex count read from an archive, tested before the points are read.
constexpr DWORD kMaxInner = 100000;
constexpr size_t kMaxDrawing = 1 << 20; // bytes of one drawing resource
constexpr int kMaxDrawingNesting = 16;
constexpr ResourceType kDrawingResource = static_cast<ResourceType>(10); // RCDATA

// All six characters must be consumed, and cr stays unchanged on failure. Red and blue trade
// places: "FF8000" parses to 0xFF8000 and is stored as 0x000080FF.
bool ParseColor(const std::string& s, COLORREF& cr)
{
    if (s.size() != 6)
        return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(s.c_str(), &end, 16);
    if (end != s.c_str() + 6)
        return false;
    // Written RRGGBB; COLORREF is 0x00BBGGRR.
    cr = static_cast<COLORREF>(((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
    return true;
}

// The whole word must be a decimal number between -1000000 and 1000000. A number too large for
// long is clamped by strtol to the end of its range, so the range test refuses it as well.
bool ParseInt(const std::string& s, LONG& n)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < -1000000 || v > 1000000)
        return false;
    n = static_cast<LONG>(v);
    return true;
}

// The options after a shape's coordinates: line=RRGGBB fill=RRGGBB|none width=N.
bool ApplyOptions(CODComponent& c, const std::vector<std::string>& words, size_t from)
{
    // Options are applied as they are read, so a bad one leaves the earlier ones set on the shape.
    // The caller then drops the half-set shape together with the drawing.
    for (size_t i = from; i < words.size(); ++i) {
        const std::string& w = words[i];
        const auto eq = w.find('=');
        if (eq == std::string::npos)
            return false;
        const std::string key = w.substr(0, eq), val = w.substr(eq + 1);
        COLORREF cr = 0;
        LONG n = 0;
        if (key == "line" && ParseColor(val, cr))
            c.SetLineColor(cr);
        else if (key == "fill" && val == "none")
            c.SetFilled(FALSE);
        else if (key == "fill" && ParseColor(val, cr))
            c.SetFillColor(cr);
        else if (key == "width" && ParseInt(val, n) && n >= 0 && n <= 100)
            c.SetLineWidth(static_cast<int>(n));
        else
            return false;
    }
    return true;
}

} // namespace

// CODPortComponent

CODPortComponent::CODPortComponent()
{
    SetType("Port");
}

CODPortComponent::CODPortComponent(CPoint center, int nRadius) : m_center(center), m_radius(nRadius)
{
    SetType("Port");
}

CODPortComponent::~CODPortComponent()
{
    // Both sides of a connection hold raw pointers, so the partners must forget this port before
    // its memory goes.
    DisconnectAll();
    delete m_pUserObject;
}

void CODPortComponent::SetCenter(CPoint pt)
{
    Translate(pt.x - m_center.x, pt.y - m_center.y);
}

CODSymbolComponent* CODPortComponent::GetOwner() const
{
    // The nearest symbol above wins, so a port inside a group belongs to the symbol around the
    // group. For the end of a link the answer is the link, which is a symbol too.
    for (CODComponent* c = GetParent(); c; c = c->GetParent())
        if (auto* s = dynamic_cast<CODSymbolComponent*>(c))
            return s;
    return nullptr;
}

BOOL CODPortComponent::IsLinkEnd() const
{
    return dynamic_cast<CODLinkComponent*>(GetParent()) != nullptr;
}

BOOL CODPortComponent::AcceptsConnection(CODPortComponent* pOther) const
{
    // Asks only this port's own side. A full check needs the call in both directions, as CanAttach
    // makes it; a port outside any symbol accepts nothing.
    const CODSymbolComponent* owner = GetOwner();
    return owner && pOther && owner->AcceptConnection(this, pOther);
}

void CODPortComponent::Connect(CODPortComponent* pLinkEnd, CODPortComponent* pSymbolPort)
{
    // Joining the same pair again does nothing, so the hooks do not run twice for one connection.
    if (!pLinkEnd || !pSymbolPort || pLinkEnd->GetAttached() == pSymbolPort)
        return;
    // A link end has at most one partner, while a symbol port may have many. The old partner has
    // to be released first, or it would keep a pointer to an end that has moved on.
    if (CODPortComponent* old = pLinkEnd->GetAttached())
        Disconnect(pLinkEnd, old);
    pLinkEnd->m_connections.assign(1, pSymbolPort);
    pSymbolPort->m_connections.push_back(pLinkEnd);
    // Both lists are complete before the hooks run, so a hook sees the finished connection. The
    // symbol hears of it first, then the link, and last the end is pulled onto the centre of the
    // port.
    if (CODSymbolComponent* s = pSymbolPort->GetOwner())
        s->OnConnect(pSymbolPort, pLinkEnd);
    if (CODSymbolComponent* l = pLinkEnd->GetOwner())
        l->OnConnect(pLinkEnd, pSymbolPort);
    if (auto* link = dynamic_cast<CODLinkComponent*>(pLinkEnd->GetParent()))
        link->OnPortMoved(pLinkEnd);
}

void CODPortComponent::Disconnect(CODPortComponent* pLinkEnd, CODPortComponent* pSymbolPort)
{
    if (!pLinkEnd || !pSymbolPort)
        return;
    auto& a = pLinkEnd->m_connections;
    auto& b = pSymbolPort->m_connections;
    // Remembers whether the link end really listed this port. Both lists are cleaned in either
    // case, but the hooks run only for a connection that existed on the link's side.
    const bool was = std::find(a.begin(), a.end(), pSymbolPort) != a.end();
    a.erase(std::remove(a.begin(), a.end(), pSymbolPort), a.end());
    b.erase(std::remove(b.begin(), b.end(), pLinkEnd), b.end());
    if (!was)
        return;
    if (CODSymbolComponent* s = pSymbolPort->GetOwner())
        s->OnDisconnect(pSymbolPort, pLinkEnd);
    if (CODSymbolComponent* l = pLinkEnd->GetOwner())
        l->OnDisconnect(pLinkEnd, pSymbolPort);
}

void CODPortComponent::DisconnectAll()
{
    // Disconnect shrinks this very list, so the loop takes the last entry until none is left
    // instead of iterating. IsLinkEnd decides the argument order, because Disconnect expects the
    // link end first.
    while (!m_connections.empty()) {
        CODPortComponent* other = m_connections.back();
        if (IsLinkEnd())
            Disconnect(this, other);
        else
            Disconnect(other, this);
        // A pair that was half joined goes too.
        if (!m_connections.empty() && m_connections.back() == other)
            m_connections.pop_back();
    }
}

BOOL CODPortComponent::CreateUserObject(const char* lpszClassName)
{
    // Data objects only: nothing that is a window, document or command target.
    CRuntimeClass* pClass = CRuntimeClass::FromName(lpszClassName);
    if (!pClass || !pClass->m_pfnCreateObject || pClass->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)) ||
        pClass->IsDerivedFrom(RUNTIME_CLASS(CODComponent)))
        return FALSE;
    // The new object is made before the old one is deleted, so a failure leaves the port with its
    // previous object and class name. The port owns the object; the name is kept because Serialize
    // writes it.
    CObject* p = pClass->CreateObject();
    if (!p)
        return FALSE;
    delete m_pUserObject;
    m_pUserObject = p;
    m_userClass = lpszClassName;
    return TRUE;
}

CRect CODPortComponent::GetOwnBounds() const
{
    // One unit of margin surrounds the square, and one more is added at the right and bottom. A
    // centre of 100 with radius 3 gives 96 to 105 on that axis.
    return CRect(m_center.x - m_radius - 1, m_center.y - m_radius - 1, m_center.x + m_radius + 2,
                 m_center.y + m_radius + 2);
}

void CODPortComponent::Translate(int dx, int dy)
{
    m_center.Offset(dx, dy);
    CODComponent::Translate(dx, dy);
}

void CODPortComponent::OnMoved(int, int)
{
    // The ends of the links attached to a symbol port follow it.
    if (IsLinkEnd())
        return;
    for (CODPortComponent* end : m_connections)
        if (auto* l = dynamic_cast<CODLinkComponent*>(end->GetParent()))
            l->OnPortMoved(end);
}

BOOL CODPortComponent::HitTest(CPoint pt, int nTolerance) const
{
    if (!IsVisible())
        return FALSE;
    // The sensitive area is a square, like the drawn shape: radius 3 with tolerance 2 accepts up
    // to 5 units away on each axis, corners included.
    const int r = m_radius + nTolerance;
    return std::abs(pt.x - m_center.x) <= r && std::abs(pt.y - m_center.y) <= r;
}

void CODPortComponent::OnDraw(CDC* pDC)
{
    QPainter* p = pDC->GetPainter();
    // Link ends have no square of their own; the link paints its arrows there instead.
    if (!p || IsLinkEnd())
        return;
    odpaint::SetPen(*p, QPen(odpaint::Color(GetLineColor()), 0));
    odpaint::SetBrush(*p, QBrush(odpaint::Color(GetFillColor())));
    p->drawRect(QRect(m_center.x - m_radius, m_center.y - m_radius, 2 * m_radius, 2 * m_radius));
}

void CODPortComponent::Serialize(CArchive& ar)
{
    CODComponent::Serialize(ar);
    if (ar.IsStoring()) {
        // A connection is written once, from the link's side, as the owner's ID and the index of
        // the port in it. ID 0 with index -1 stands for a free end, and a symbol port writes these
        // values too.
        DWORD symbolId = 0;
        LONG portIndex = -1;
        if (CODPortComponent* att = GetAttached(); att && IsLinkEnd()) {
            if (CODSymbolComponent* owner = att->GetOwner()) {
                symbolId = owner->GetID();
                portIndex = owner->IndexOfPort(att);
            }
        }
        ar << static_cast<DWORD>(1) << static_cast<LONG>(m_center.x) << static_cast<LONG>(m_center.y)
           << static_cast<LONG>(m_radius) << m_userClass << symbolId << portIndex;
        return;
    }
    odarchive::ReadVersion(ar, 1);
    const LONG x = odarchive::ReadCoordinate(ar);
    const LONG y = odarchive::ReadCoordinate(ar);
    LONG r, portIndex;
    CString userClass;
    // The connection is not made here: ID and index are only kept in members, since this method
    // has no pointer to the symbol they name.
    ar >> r >> userClass >> m_attachSymbolId >> portIndex;
    if (r < 0 || r > 1000 || portIndex < -1 || portIndex > 100000)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_center = CPoint(x, y);
    m_radius = r;
    m_attachPortIndex = portIndex;
    // The archive holds just the class name of the user object, so a loaded port gets a newly
    // created one. A name that CreateUserObject refuses ends the load with an exception.
    if (!userClass.IsEmpty() && !CreateUserObject(userClass.GetString()))
        AfxThrowArchiveException(CArchiveException::badClass);
}

// CODSymbolComponent

CODSymbolComponent::CODSymbolComponent()
{
    SetType("Symbol");
}

CODSymbolComponent::~CODSymbolComponent() = default;

BOOL CODSymbolComponent::Create(UINT nID)
{
    const ResourceEntry* entry = AfxFindResource(nullptr, kDrawingResource, nID);
    if (!entry || !entry->data || entry->size > kMaxDrawing)
        return FALSE;
    // The length goes along with the data, so the text needs no terminating zero.
    return CreateFromText(reinterpret_cast<const char*>(entry->data), entry->size);
}

// Reads one statement per line: a keyword, mostly a name, then numbers and options. Shapes are
// added to the innermost open group. A line that cannot be read returns FALSE and leaves this
// symbol's children and type as they were.
BOOL CODSymbolComponent::CreateFromText(const char* pText, size_t nLength)
{
    if (!pText || nLength > kMaxDrawing)
        return FALSE;
    // The drawing is built aside and taken over only when all of it was read.
    auto built = std::make_unique<CODComponent>();
    // The bottom entry is the drawing itself and each open group lies above it. The pointers do
    // not own anything; the tree under built does.
    std::vector<CODComponent*> stack{built.get()};
    CString type;
    std::istringstream in(std::string(pText, nLength));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream ls(line);
        std::vector<std::string> w;
        for (std::string word; ls >> word;)
            w.push_back(word);
        if (w.empty() || w[0][0] == '#')
            continue;
        const std::string& kw = w[0];
        CODComponent* parent = stack.back();
        std::vector<LONG> n;
        // Reads count words starting at from into n, and fails on a missing or malformed one. A
        // shape with bad coordinates therefore matches no branch and ends in the final else.
        auto numbers = [&](size_t from, size_t count) {
            n.clear();
            for (size_t i = from; i < from + count; ++i) {
                LONG v;
                if (i >= w.size() || !ParseInt(w[i], v))
                    return false;
                n.push_back(v);
            }
            return true;
        };
        if (kw == "type" && w.size() >= 2) {
            type = line.substr(line.find(w[1])).c_str();
        } else if ((kw == "rect" || kw == "ellipse" || kw == "roundrect") && w.size() >= 6 && numbers(2, 4)) {
            const auto shape = kw == "rect"      ? CODRectComponent::rectangle
                               : kw == "ellipse" ? CODRectComponent::ellipse
                                                 : CODRectComponent::roundRect;
            auto c = std::make_unique<CODRectComponent>(CRect(n[0], n[1], n[2], n[3]), shape);
            c->SetName(w[1].c_str());
            if (!ApplyOptions(*c, w, 6))
                return FALSE;
            parent->AppendChild(c.release());
        } else if ((kw == "line" || kw == "polygon") && w.size() >= 2) {
            std::vector<CPoint> pts;
            size_t i = 2;
            // Coordinates are taken in pairs up to the first word with an equals sign. An odd
            // number of them is refused: in "line a 1 2 3 4 5" the 5 is left over, and
            // ApplyOptions rejects it for lacking the sign.
            for (; i + 1 < w.size() && w[i].find('=') == std::string::npos; i += 2) {
                LONG x, y;
                if (!ParseInt(w[i], x) || !ParseInt(w[i + 1], y) || pts.size() >= 1000)
                    return FALSE;
                pts.emplace_back(x, y);
            }
            if (pts.size() < 2)
                return FALSE;
            auto c = std::make_unique<CODLineComponent>(pts, kw == "polygon");
            c->SetName(w[1].c_str());
            if (!ApplyOptions(*c, w, i))
                return FALSE;
            parent->AppendChild(c.release());
        } else if ((kw == "text" || kw == "label") && w.size() >= 6 && numbers(2, 4)) {
            // text <name> l t r b words... ; the words after the numbers are the text.
            std::string text;
            // The words are joined again with single spaces, so longer gaps in the source line are
            // not kept.
            for (size_t i = 6; i < w.size(); ++i)
                text += (i > 6 ? " " : "") + w[i];
            auto c = std::make_unique<CODTextComponent>(CString(text.c_str()), CRect(n[0], n[1], n[2], n[3]));
            c->SetName(w[1].c_str());
            c->SetLabel(kw == "label");
            if (kw == "label")
                c->SetValue(OD_PROP_EDITABLE, 1);
            parent->AppendChild(c.release());
        } else if (kw == "port" && w.size() >= 4 && numbers(2, 2)) {
            auto c = std::make_unique<CODPortComponent>(CPoint(n[0], n[1]));
            c->SetName(w[1].c_str());
            // The optional fifth word names the class of the port's user object; an unusable name
            // fails the whole drawing.
            if (w.size() >= 5 && !c->CreateUserObject(w[4].c_str()))
                return FALSE;
            parent->AppendChild(c.release());
        } else if (kw == "group" && w.size() >= 2) {
            // The stack starts with one entry, so sixteen groups may be open inside each other and
            // the seventeenth is refused.
            if (stack.size() > kMaxDrawingNesting)
                return FALSE;
            auto g = std::make_unique<CODComponent>();
            g->SetType("Group");
            g->SetName(w[1].c_str());
            // Ownership passes to the parent on the next line, so the plain pointer is taken
            // beforehand for the stack.
            CODComponent* raw = g.get();
            parent->AppendChild(g.release());
            stack.push_back(raw);
        } else if (kw == "end" && stack.size() > 1) {
            stack.pop_back();
        } else {
            return FALSE;
        }
    }
    // A group left open or a drawing without any component counts as a failure, and the old
    // children are still untouched at this point.
    if (stack.size() != 1 || built->GetChildCount() == 0)
        return FALSE;
    // Old ports disconnect themselves in their destructor, so links attached to them become free
    // at that end.
    while (GetChildCount() > 0)
        delete DetachChild(GetChild(0));
    // Taking the first child each time keeps the order of the text. That order matters, since
    // archives refer to ports by their index.
    while (built->GetChildCount() > 0)
        AppendChild(built->DetachChild(built->GetChild(0)));
    if (!type.IsEmpty())
        SetType(type);
    return TRUE;
}

// Fills the port list once and reuses it while m_portsValid is set. The walk goes depth first in
// child order, which defines the indexes of GetPort and IndexOfPort. Stopping at nested symbols
// agrees with GetOwner, which assigns those ports to the inner symbol.
void CODSymbolComponent::CollectPorts() const
{
    if (m_portsValid)
        return;
    m_ports.clear();
    // Ports of the drawing, through its groups, not those of nested symbols.
    std::function<void(const CODComponent*)> walk = [&](const CODComponent* c) {
        for (int i = 0; i < c->GetChildCount(); ++i) {
            CODComponent* ch = c->GetChild(i);
            if (auto* p = dynamic_cast<CODPortComponent*>(ch))
                m_ports.push_back(p);
            else if (!dynamic_cast<CODSymbolComponent*>(ch))
                walk(ch);
        }
    };
    walk(this);
    m_portsValid = true;
}

int CODSymbolComponent::GetPortCount() const
{
    CollectPorts();
    return static_cast<int>(m_ports.size());
}

CODPortComponent* CODSymbolComponent::GetPort(int i) const
{
    CollectPorts();
    return i >= 0 && i < static_cast<int>(m_ports.size()) ? m_ports[static_cast<size_t>(i)] : nullptr;
}

int CODSymbolComponent::IndexOfPort(const CODPortComponent* pPort) const
{
    CollectPorts();
    auto it = std::find(m_ports.begin(), m_ports.end(), pPort);
    return it == m_ports.end() ? -1 : static_cast<int>(it - m_ports.begin());
}

CODPortComponent* CODSymbolComponent::AddPort(CPoint center, const CString& name)
{
    auto* p = new CODPortComponent(center);
    p->SetName(name);
    AppendChild(p);
    return p;
}

CODPortComponent* CODSymbolComponent::PortAt(CPoint pt, int nTolerance) const
{
    CollectPorts();
    // Where ports overlap, the one with the lowest index is returned. Hidden ports are passed over
    // because their HitTest fails.
    for (CODPortComponent* p : m_ports)
        if (p->HitTest(pt, nTolerance))
            return p;
    return nullptr;
}

CODComponent* CODSymbolComponent::FindChild(const CString& name) const
{
    std::vector<CODComponent*> all;
    CollectDescendants(all);
    for (CODComponent* c : all)
        if (c->GetName() == name)
            return c;
    return nullptr;
}

CODTextComponent* CODSymbolComponent::GetLabel() const
{
    // Only direct children are examined, so a label inside a group is not found.
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* t = dynamic_cast<CODTextComponent*>(GetChild(i)); t && t->IsLabel())
            return t;
    return nullptr;
}

CODTextComponent* CODSymbolComponent::SetLabelText(const CString& text)
{
    CODTextComponent* label = GetLabel();
    if (!label) {
        const CRect b = GetBounds();
        // A new label starts 2 units below the symbol and is 18 high: a bottom edge at 50 gives 52
        // to 70. FitToText then adapts it to the text.
        label = new CODTextComponent(text, CRect(b.left, b.bottom + 2, b.right, b.bottom + 20));
        label->SetLabel(TRUE);
        label->SetValue(OD_PROP_EDITABLE, 1);
        label->SetValue(OD_PROP_AUTOSIZE, 1);
        label->FitToText();
        AppendChild(label);
    } else {
        label->SetText(text);
    }
    PlaceLabel();
    NotifyChanged();
    return label;
}

BOOL CODSymbolComponent::AcceptConnection(const CODPortComponent* pOwnPort, const CODPortComponent* pOther) const
{
    // The port must be visible, and neither it nor its symbol may have the connectable property at
    // 0. A single port or the whole symbol can thus be closed to links.
    return pOwnPort && pOther && pOwnPort->IsVisible() && pOwnPort->GetValue(OD_PROP_CONNECTABLE, TRUE) != 0 &&
           GetValue(OD_PROP_CONNECTABLE, TRUE) != 0;
}

void CODSymbolComponent::OnConnect(CODPortComponent*, CODPortComponent*) {}

void CODSymbolComponent::OnDisconnect(CODPortComponent*, CODPortComponent*) {}

std::vector<CODLinkComponent*> CODSymbolComponent::GetLinks() const
{
    std::vector<CODLinkComponent*> links;
    for (int i = 0; i < GetPortCount(); ++i)
        for (CODPortComponent* end : GetPort(i)->GetConnections())
            if (auto* l = dynamic_cast<CODLinkComponent*>(end->GetParent());
                l && std::find(links.begin(), links.end(), l) == links.end())
                links.push_back(l);
    return links;
}

void CODSymbolComponent::Serialize(CArchive& ar)
{
    CODComponent::Serialize(ar);
    if (ar.IsStoring())
        ar << static_cast<DWORD>(1);
    else
        odarchive::ReadVersion(ar, 1);
    // Loading can replace the children, so the port list is gathered anew at the next query. The
    // link's check for two ports after loading depends on this.
    m_portsValid = false;
}

// CODLinkComponent

CODLinkComponent::CODLinkComponent()
{
    SetType("Link");
    SetFilled(FALSE);
    EnsureEnds();
}

// Inserts missing ends at child positions 0 and 1, so that port 0 is the tail and port 1 the head.
// The loop ends only if GetPortCount sees each inserted port.
void CODLinkComponent::EnsureEnds()
{
    while (GetPortCount() < 2) {
        auto* p = new CODPortComponent(CPoint(), 3);
        p->SetName(GetPortCount() == 0 ? "Tail" : "Head");
        InsertChild(GetPortCount(), p);
    }
}

CODPortComponent* CODLinkComponent::GetEnd(End end) const
{
    // Ends are supplied even from const getters, which is why callers use the result without
    // testing for null.
    const_cast<CODLinkComponent*>(this)->EnsureEnds();
    return GetPort(end);
}

CODPortComponent* CODLinkComponent::GetSourcePort() const
{
    return GetEnd(tail)->GetAttached();
}

CODPortComponent* CODLinkComponent::GetTargetPort() const
{
    return GetEnd(head)->GetAttached();
}

CODSymbolComponent* CODLinkComponent::GetSourceSymbol() const
{
    CODPortComponent* pPort = GetSourcePort();
    return pPort != nullptr ? pPort->GetOwner() : nullptr;
}

CODSymbolComponent* CODLinkComponent::GetTargetSymbol() const
{
    CODPortComponent* pPort = GetTargetPort();
    return pPort != nullptr ? pPort->GetOwner() : nullptr;
}

std::vector<CPoint> CODLinkComponent::GetVertices() const
{
    // The end points live in the ports and only the points between them in m_inner, so the result
    // has at least two entries.
    std::vector<CPoint> v;
    v.reserve(m_inner.size() + 2);
    v.push_back(GetEnd(tail)->GetCenter());
    v.insert(v.end(), m_inner.begin(), m_inner.end());
    v.push_back(GetEnd(head)->GetCenter());
    return v;
}

void CODLinkComponent::SetVertices(const std::vector<CPoint>& points)
{
    if (points.size() < 2)
        return;
    EnsureEnds();
    // Of four points the first and last go to the ends and the middle two become m_inner. An
    // attached end stays connected here, and the next OnPortMoved takes it back to its port.
    GetEnd(tail)->SetCenter(points.front());
    GetEnd(head)->SetCenter(points.back());
    m_inner.assign(points.begin() + 1, points.end() - 1);
    PlaceLabel();
    NotifyChanged();
}

CPoint CODLinkComponent::GetVertex(int i) const
{
    if (i <= 0)
        return GetEnd(tail)->GetCenter();
    if (i >= GetVertexCount() - 1)
        return GetEnd(head)->GetCenter();
    // Vertex 0 is the tail, so vertex 1 is m_inner[0]. Indexes outside the range were already
    // answered with the nearest end.
    return m_inner[static_cast<size_t>(i - 1)];
}

void CODLinkComponent::SetVertex(int i, CPoint pt)
{
    if (i <= 0)
        GetEnd(tail)->SetCenter(pt);
    else if (i >= GetVertexCount() - 1)
        GetEnd(head)->SetCenter(pt);
    else
        m_inner[static_cast<size_t>(i - 1)] = pt;
    PlaceLabel();
    NotifyChanged();
}

std::vector<CPoint> CODLinkComponent::GetRoute() const
{
    std::vector<CPoint> v = GetVertices();
    if (!m_bOrthogonal)
        return v;
    std::vector<CPoint> r;
    r.reserve(v.size() * 2);
    r.push_back(v[0]);
    // Each slanted step gets one corner. From (0,0) to (100,40) the step is wider than tall, so
    // the route runs through (100,0); straight steps are taken over as they are.
    for (size_t i = 1; i < v.size(); ++i) {
        const CPoint a = r.back(), b = v[i];
        if (a.x != b.x && a.y != b.y) {
            // Leave horizontally when the step is wider than tall, else vertically.
            if (std::abs(b.x - a.x) >= std::abs(b.y - a.y))
                r.emplace_back(b.x, a.y);
            else
                r.emplace_back(a.x, b.y);
        }
        r.push_back(b);
    }
    return r;
}

void CODLinkComponent::SetOrthogonal(BOOL b)
{
    m_bOrthogonal = b;
    PlaceLabel();
    NotifyChanged();
}

CPoint CODLinkComponent::GetRouteMiddle() const
{
    const std::vector<CPoint> r = GetRoute();
    double total = 0;
    for (size_t i = 1; i < r.size(); ++i)
        total += std::hypot(r[i].x - r[i - 1].x, r[i].y - r[i - 1].y);
    double half = total / 2;
    // Walks along the route until half its length is used up. For (0,0), (100,0), (100,40) the
    // half is 70, which lies in the first segment and gives (70,0). The test for len above 0
    // avoids dividing by zero; a route of no length returns its first point.
    for (size_t i = 1; i < r.size(); ++i) {
        const double len = std::hypot(r[i].x - r[i - 1].x, r[i].y - r[i - 1].y);
        if (len >= half && len > 0) {
            const double t = half / len;
            return CPoint(static_cast<int>(std::lround(r[i - 1].x + t * (r[i].x - r[i - 1].x))),
                          static_cast<int>(std::lround(r[i - 1].y + t * (r[i].y - r[i - 1].y))));
        }
        half -= len;
    }
    return r.front();
}

void CODLinkComponent::PlaceLabel()
{
    CODTextComponent* label = GetLabel();
    // An anchor value of 0 leaves the label where it is; otherwise it is placed again at each
    // change of the route.
    if (!label || label->GetValue(OD_PROP_LABEL_ANCHOR, 1) == 0)
        return;
    const CPoint m = GetRouteMiddle();
    const CRect r = label->GetRect();
    // Just above the middle of the route.
    const int dx = m.x - r.Width() / 2 - r.left, dy = m.y - r.Height() - 2 - r.top;
    if (dx || dy)
        label->Translate(dx, dy);
}

void CODLinkComponent::BeginMoveEnd(End end)
{
    // The end is released before it is moved freely, because OnPortMoved would pull an attached
    // end back to its port.
    CODPortComponent* e = GetEnd(end);
    if (CODPortComponent* att = e->GetAttached())
        CODPortComponent::Disconnect(e, att);
}

void CODLinkComponent::MoveEnd(End end, CPoint pt)
{
    GetEnd(end)->SetCenter(pt);
    PlaceLabel();
    NotifyChanged();
}

BOOL CODLinkComponent::CanAttach(End end, CODPortComponent* pPort) const
{
    CODPortComponent* e = GetEnd(end);
    // Links join symbol ports only, never another link's end or a port of this same link. After
    // that both sides must agree, the link for its end and the symbol for its port.
    if (!pPort || pPort->IsLinkEnd() || pPort->GetOwner() == this)
        return FALSE;
    return e->AcceptsConnection(pPort) && pPort->AcceptsConnection(e);
}

BOOL CODLinkComponent::AttachEnd(End end, CODPortComponent* pPort)
{
    CODPortComponent* e = GetEnd(end);
    // A refused port, null included, also drops the connection the end had, so the end is free
    // afterwards. On success Connect takes care of the old partner and of the change notice.
    if (!CanAttach(end, pPort)) {
        if (CODPortComponent* att = e->GetAttached())
            CODPortComponent::Disconnect(e, att);
        NotifyChanged();
        return FALSE;
    }
    CODPortComponent::Connect(e, pPort);
    return TRUE;
}

void CODLinkComponent::OnPortMoved(CODPortComponent* pEnd)
{
    // Moves just the end, by its distance from the port's centre. A free end stays put, but the
    // label and the notice are still handled.
    if (CODPortComponent* att = pEnd->GetAttached()) {
        const CPoint c = att->GetCenter(), old = pEnd->GetCenter();
        if (c != old)
            pEnd->Translate(c.x - old.x, c.y - old.y);
    }
    PlaceLabel();
    NotifyChanged();
}

CRect CODLinkComponent::GetOwnBounds() const
{
    const std::vector<CPoint> r = GetRoute();
    CRect b(r[0].x, r[0].y, r[0].x, r[0].y);
    for (const CPoint& p : r) {
        b.left = std::min<LONG>(b.left, p.x);
        b.top = std::min<LONG>(b.top, p.y);
        b.right = std::max<LONG>(b.right, p.x);
        b.bottom = std::max<LONG>(b.bottom, p.y);
    }
    // The margin equals the arrow length of 10 used in OnDraw plus the line width, so a line of
    // width 2 gets 12 units on every side.
    const int m = 10 + GetLineWidth(); // the arrow heads
    b.InflateRect(m, m);
    return b;
}

// A link held at one end is stretched: its inner points and free end move while the attached end
// remains at its port.
void CODLinkComponent::Translate(int dx, int dy)
{
    for (CPoint& p : m_inner)
        p.Offset(dx, dy);
    // Attached ends stay with their ports; free ends and other children move.
    for (int i = 0; i < GetChildCount(); ++i) {
        CODComponent* c = GetChild(i);
        auto* port = dynamic_cast<CODPortComponent*>(c);
        if (port && port->GetAttached())
            continue;
        c->Translate(dx, dy);
    }
    NotifyChanged();
}

BOOL CODLinkComponent::HitTest(CPoint pt, int nTolerance) const
{
    if (!IsVisible())
        return FALSE;
    const std::vector<CPoint> r = GetRoute();
    // Half the line width and one unit are added to the tolerance, so tolerance 3 on a line of
    // width 4 reaches 6 units from its centre.
    const double tol = nTolerance + GetLineWidth() / 2.0 + 1;
    for (size_t i = 1; i < r.size(); ++i)
        if (ODDistanceToSegment(pt, r[i - 1], r[i]) <= tol)
            return TRUE;
    // Other children such as the label count as part of the link; its direct ports are left out.
    for (int i = 0; i < GetChildCount(); ++i)
        if (!dynamic_cast<CODPortComponent*>(GetChild(i)) && GetChild(i)->HitTest(pt, nTolerance))
            return TRUE;
    return FALSE;
}

void CODLinkComponent::OnDraw(CDC* pDC)
{
    QPainter* p = pDC->GetPainter();
    if (!p)
        return;
    const std::vector<CPoint> r = GetRoute();
    QPolygon poly;
    poly.reserve(static_cast<int>(r.size()));
    for (const CPoint& pt : r)
        poly << QPoint(pt.x, pt.y);
    const QPen pen = odpaint::Pen(*this);
    odpaint::SetPen(*p, pen);
    odpaint::SetBrush(*p, Qt::NoBrush);
    p->drawPolyline(poly);
    for (int e = 0; e < 2; ++e) {
        if (m_arrows[e] == arrowNone || r.size() < 2)
            continue;
        const CPoint tip = e == head ? r.back() : r.front();
        // The direction comes from the route point next to the tip, so on an orthogonal link the
        // arrow follows the last bend and not the straight line between the ends.
        const CPoint from = e == head ? r[r.size() - 2] : r[1];
        const double ang = std::atan2(static_cast<double>(tip.y - from.y), static_cast<double>(tip.x - from.x));
        const double len = 10, spread = 0.45;
        const QPointF t(tip.x, tip.y);
        if (m_arrows[e] == arrowCircle) {
            odpaint::SetBrush(*p, QBrush(odpaint::Color(GetLineColor())));
            p->drawEllipse(t, 3.5, 3.5);
            continue;
        }
        // The two barbs run back from the tip, 0.45 radians to either side of the line. For a tip
        // at (100,0) reached from the left they end near (91,4.3) and (91,-4.3).
        const QPointF a(tip.x - len * std::cos(ang - spread), tip.y - len * std::sin(ang - spread));
        const QPointF b(tip.x - len * std::cos(ang + spread), tip.y - len * std::sin(ang + spread));
        if (m_arrows[e] == arrowFilled) {
            odpaint::SetBrush(*p, QBrush(odpaint::Color(GetLineColor())));
            const QPointF tri[3] = {t, a, b};
            p->drawPolygon(tri, 3);
        } else {
            p->drawLine(t, a);
            p->drawLine(t, b);
        }
    }
}

// Children are removed before loading because the constructor already made two ends. Otherwise
// those would stay ports 0 and 1, and GetEnd would return them instead of the loaded ones.
void CODLinkComponent::Serialize(CArchive& ar)
{
    // The ends come from the archive, in their place.
    if (ar.IsLoading())
        while (GetChildCount() > 0)
            delete DetachChild(GetChild(0));
    CODSymbolComponent::Serialize(ar);
    if (ar.IsStoring()) {
        // The link's own version and data follow those of its base class, and loading must read
        // them in the same order.
        ar << static_cast<DWORD>(1) << static_cast<DWORD>(m_inner.size());
        for (const CPoint& p : m_inner)
            ar << static_cast<LONG>(p.x) << static_cast<LONG>(p.y);
        ar << static_cast<BYTE>(m_bOrthogonal ? 1 : 0) << static_cast<BYTE>(m_arrows[0])
           << static_cast<BYTE>(m_arrows[1]);
        return;
    }
    odarchive::ReadVersion(ar, 1);
    DWORD n = 0;
    ar >> n;
    if (n > kMaxInner)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_inner.clear();
    for (DWORD i = 0; i < n; ++i) {
        const LONG x = odarchive::ReadCoordinate(ar);
        const LONG y = odarchive::ReadCoordinate(ar);
        m_inner.emplace_back(x, y);
    }
    BYTE o, a0, a1;
    ar >> o >> a0 >> a1;
    // Checked before the casts, so that m_arrows holds no value above arrowCircle, which OnDraw
    // would paint as an open arrow.
    if (a0 > arrowCircle || a1 > arrowCircle)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_bOrthogonal = o != 0;
    m_arrows[0] = static_cast<Arrow>(a0);
    m_arrows[1] = static_cast<Arrow>(a1);
    // A link archived without both ends is refused here; otherwise EnsureEnds would later fill in
    // unattached ones at the origin.
    if (GetPortCount() < 2)
        AfxThrowArchiveException(CArchiveException::badIndex);
}
