// The relative layout of a form's controls: rules between the edges and
// centres of nodes, applied in order.
#include <mapwrightui/crelativelayout.h>

#include <afx/cwnd.h>

#include <algorithm>

namespace mapwright {
namespace {

// Centres use integer division, so a rectangle from 10 to 15 has its centre at 12.
int RelativeEdgeValue(const CRect& rect, CRelativeLayout::Edge edge)
{
    switch (edge) {
    case CRelativeLayout::Left: return rect.left;
    case CRelativeLayout::Top: return rect.top;
    case CRelativeLayout::Right: return rect.right;
    case CRelativeLayout::Bottom: return rect.bottom;
    case CRelativeLayout::CentreX: return (rect.left + rect.right) / 2;
    case CRelativeLayout::CentreY: return (rect.top + rect.bottom) / 2;
    }
    return 0;
}

// Moves the rectangle so that its edge lies at nValue; the size stays.
void MoveRelativeEdge(CRect& rect, CRelativeLayout::Edge edge, int nValue)
{
    // Both sizes are taken before an edge changes, because Width and Height are computed from the
    // edges. Moving Right to 200 on a rectangle from 10 to 60 gives left 150 and right 200.
    const int nWidth = rect.Width();
    const int nHeight = rect.Height();
    switch (edge) {
    case CRelativeLayout::Left: rect.left = nValue; break;
    case CRelativeLayout::Right: rect.left = nValue - nWidth; break;
    case CRelativeLayout::CentreX: rect.left = nValue - nWidth / 2; break;
    case CRelativeLayout::Top: rect.top = nValue; break;
    case CRelativeLayout::Bottom: rect.top = nValue - nHeight; break;
    case CRelativeLayout::CentreY: rect.top = nValue - nHeight / 2; break;
    }
    rect.right = rect.left + nWidth;
    rect.bottom = rect.top + nHeight;
}

// Moves only the edge to nValue; the opposite edge stays (a size below
// zero becomes zero).
void StretchRelativeEdge(CRect& rect, CRelativeLayout::Edge edge, int nValue)
{
    // The clamp stops at the opposite edge: Left set to 300 with right at 200 becomes 200, a width
    // of zero. AddRule clears the stretch flag for centres, so they don't get here.
    switch (edge) {
    case CRelativeLayout::Left: rect.left = std::min(nValue, static_cast<int>(rect.right)); break;
    case CRelativeLayout::Right: rect.right = std::max(nValue, static_cast<int>(rect.left)); break;
    case CRelativeLayout::Top: rect.top = std::min(nValue, static_cast<int>(rect.bottom)); break;
    case CRelativeLayout::Bottom: rect.bottom = std::max(nValue, static_cast<int>(rect.top)); break;
    default: break;
    }
}

} // namespace

// Must come before AddNode and AddRule, since it drops the nodes and rules held so far. The window
// is kept as a plain pointer, and the root rectangle is its client area at this moment.
void CRelativeLayout::Attach(CWnd* pWnd)
{
    m_pWnd = pWnd;
    m_nodes.clear();
    m_rules.clear();
    m_rootRect.SetRectEmpty();
    if (m_pWnd != nullptr && m_pWnd->GetSafeHwnd() != nullptr)
        m_pWnd->GetClientRect(&m_rootRect);
}

void CRelativeLayout::AddNode(UINT nID)
{
    // The root has its own rectangle, and a second node with the same ID would never be found by
    // GetNodeRect.
    if (nID == kRoot || GetNodeRect(nID) != nullptr)
        return;
    Node node{nID, CRect()};
    if (CWnd* pChild = m_pWnd != nullptr ? m_pWnd->GetDlgItem(static_cast<int>(nID)) : nullptr) {
        pChild->GetWindowRect(&node.rect);
        // GetWindowRect reports screen coordinates, but the root rectangle and MoveWindow on a
        // child use the parent's client coordinates. With no such child, the node stays with an
        // empty rectangle.
        m_pWnd->ScreenToClient(&node.rect);
    }
    m_nodes.push_back(node);
}

CRect* CRelativeLayout::GetNodeRect(UINT nID)
{
    if (nID == kRoot)
        return &m_rootRect;
    for (Node& node : m_nodes)
        if (node.nID == nID)
            return &node.rect;
    return nullptr;
}

// The IDs aren't checked here but looked up in RecalcLayout, so a rule may be added before its
// nodes.
void CRelativeLayout::AddRule(UINT nID, Edge edge, UINT nOtherID, Edge otherEdge, int nOffset, bool bStretch)
{
    m_rules.push_back(Rule{nID, edge, nOtherID, otherEdge, nOffset, bStretch && edge != CentreX && edge != CentreY});
}

// Rules work on the stored rectangles, so each sees the results of those before it: if one rule
// puts a node's right edge at 100, a later rule with offset 8 puts its neighbour's left edge at
// 108. A rule that targets the root or names an unknown node is skipped. The client area isn't
// read again; the root rectangle is used as it stands.
void CRelativeLayout::RecalcLayout()
{
    for (const Rule& rule : m_rules) {
        CRect* pRect = rule.nID != kRoot ? GetNodeRect(rule.nID) : nullptr;
        const CRect* pOther = GetNodeRect(rule.nOtherID);
        if (pRect == nullptr || pOther == nullptr)
            continue;
        const int nValue = RelativeEdgeValue(*pOther, rule.otherEdge) + rule.nOffset;
        if (rule.bStretch)
            StretchRelativeEdge(*pRect, rule.edge, nValue);
        else
            MoveRelativeEdge(*pRect, rule.edge, nValue);
    }
    if (m_pWnd == nullptr)
        return;
    // The children move only after all rules have run, so each is placed once, at its final
    // position.
    for (const Node& node : m_nodes)
        if (CWnd* pChild = m_pWnd->GetDlgItem(static_cast<int>(node.nID)))
            pChild->MoveWindow(node.rect.left, node.rect.top, node.rect.Width(), node.rect.Height());
}

} // namespace mapwright
