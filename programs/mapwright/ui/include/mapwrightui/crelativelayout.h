// CRelativeLayout: places a window's child controls by rules relative to
// the window's client area (the root node) and to each other. Each node is
// a child control, by its id, with a rectangle whose size the layout keeps;
// a rule puts one edge or centre of a node at an edge or centre of another
// node (or of the root) plus an offset. RecalcLayout applies the rules in
// the order they were added, so a node's rules come after the rules of the
// nodes it refers to, then moves the controls to their rectangles.
#pragma once

#include <mapwrightui/mapwrightui_export.h>

#include <afx/crect.h>

#include <vector>

class CWnd;

namespace mapwright {

class MAPWRIGHTUI_EXPORT CRelativeLayout {
public:
    enum Edge { Left, Top, Right, Bottom, CentreX, CentreY };
    // The id of the root node (the window's client area).
    static constexpr UINT kRoot = 0;

    // The window whose children the nodes are; the nodes and rules go.
    void Attach(CWnd* pWnd);
    // Adds the child's node with the child's present rectangle (an empty
    // one when there is no such child); a node added twice stays one.
    void AddNode(UINT nID);
    // The node's rectangle (kRoot: the root's); null for an unknown id.
    CRect* GetNodeRect(UINT nID);
    // Puts the node's edge at the other node's edge plus nOffset; the node
    // keeps its size, or with bStretch (an edge, not a centre) only that
    // edge moves and the node's size changes. Rules on a node that is not
    // there are ignored.
    void AddRule(UINT nID, Edge edge, UINT nOtherID, Edge otherEdge, int nOffset = 0, bool bStretch = false);
    // Applies the rules to the root's rectangle and moves the children.
    void RecalcLayout();

private:
    struct Node {
        UINT nID;
        CRect rect;
    };
    struct Rule {
        UINT nID;
        Edge edge;
        UINT nOtherID;
        Edge otherEdge;
        int nOffset;
        bool bStretch;
    };
    CWnd* m_pWnd = nullptr;
    CRect m_rootRect;
    std::vector<Node> m_nodes;
    std::vector<Rule> m_rules;
};

} // namespace mapwright
