/*
 * Moves and sizes one child control when its container changes size. ResizeTo reads the current
 * rectangles, then runs up to three steps that scale edges with the container, put them back, or
 * tie them to its borders. The steps share m_rcControl as the unchanged start and m_rcWork as the
 * result, so each builds on what the one before it left. The container size of a finished run is
 * the base for the next, so an initial size must be set first.
 */
#include <utils/controlsizingdefinition.h>

#include <afx/cwnd.h>
#include <afx/winmsg.h>

namespace {

int Width(const RECT& r)
{
    return r.right - r.left;
}
int Height(const RECT& r)
{
    return r.bottom - r.top;
}

// e scaled from the previous to the new size, rounded half up.
LONG Scale(LONG e, double scale, int previous, int next)
{
    // With a scale of 1, an edge at 25 in a container growing from 200 to 300 gives 25 / 200 * 300
    // + 0.5 = 38. previous must not be 0; Project checks that.
    return static_cast<LONG>(static_cast<double>(e) * scale / previous * next + 0.5);
}

} // namespace

CControlSizingDefinition::CControlSizingDefinition(CWnd* pControl, UINT nFollowMask, UINT nProjectMask,
                                                   UINT nPreserveMask, bool bOwnsWindow, UINT nStepOrder)
    : m_nStepOrder(nStepOrder),
      m_bOwnsWindow(bOwnsWindow),
      m_pControl(pControl),
      m_nProjectMask(nProjectMask),
      m_nFollowMask(nFollowMask),
      m_nPreserveMask(nPreserveMask)
{}

CControlSizingDefinition::CControlSizingDefinition(const CControlSizingDefinition& other)
    : CControlSizingDefinition(other.m_pControl, 0, 0, 0, false, 0)
{
    *this = other;
}

CControlSizingDefinition& CControlSizingDefinition::operator=(const CControlSizingDefinition& other)
{
    if (this == &other)
        return *this;
    m_nStepOrder = other.m_nStepOrder;
    // A copy points to the same control without owning it, so its destructor leaves the CWnd
    // alone.
    m_bOwnsWindow = false;
    m_rcContainerWindow = other.m_rcContainerWindow;
    m_rcContainerClient = other.m_rcContainerClient;
    m_rcControl = other.m_rcControl;
    m_bFirstResize = other.m_bFirstResize;
    m_pControl = other.m_pControl;
    m_dVertScale = other.m_dVertScale;
    m_dHorzScale = other.m_dHorzScale;
    m_nProjectMask = other.m_nProjectMask;
    m_nFollowMask = other.m_nFollowMask;
    m_nPreserveMask = other.m_nPreserveMask;
    m_nPrevWidth = other.m_nPrevWidth;
    m_nPrevHeight = other.m_nPrevHeight;
    m_nNewWidth = other.m_nNewWidth;
    m_nNewHeight = other.m_nNewHeight;
    m_rcWork = other.m_rcWork;
    return *this;
}

CControlSizingDefinition::~CControlSizingDefinition()
{
    if (m_bOwnsWindow && m_pControl) {
        // CWnd's destructor destroys a window that is still attached. Detaching first deletes only
        // the C++ object and leaves the window open.
        if (m_pControl->m_hWnd)
            m_pControl->Detach();
        delete m_pControl;
    }
}

void CControlSizingDefinition::SetContainerInitialSize(int nWidth, int nHeight)
{
    m_nPrevWidth = nWidth;
    m_nPrevHeight = nHeight;
}

void CControlSizingDefinition::ContainerWasInitialized()
{
    // With the flag cleared, the next ResizeTo takes the initial size as a client size and doesn't
    // subtract the frame.
    m_bFirstResize = false;
}

void CControlSizingDefinition::ResizeTo(int nWidth, int nHeight)
{
    // Two zero sizes leave nothing to measure a change against. The early returns keep the
    // previous size, so the next successful call covers the whole change.
    if (!m_pControl || !::IsWindow(m_pControl->m_hWnd) || m_nPrevWidth + m_nPrevHeight == 0)
        return;
    CWnd* parent = m_pControl->GetParent();
    if (!parent)
        return;
    m_nNewWidth = nWidth;
    m_nNewHeight = nHeight;

    m_pControl->GetWindowRect(&m_rcControl);
    parent->ScreenToClient(&m_rcControl);
    m_rcWork = m_rcControl;
    parent->GetWindowRect(&m_rcContainerWindow);
    parent->GetClientRect(&m_rcContainerClient);
    if (m_bFirstResize) {
        // First run only: turns the initial outer size into a client size. With a window 416 wide,
        // a client area of 400 and an initial width of 416, the previous width becomes 416 - 16 =
        // 400.
        m_nPrevWidth += Width(m_rcContainerClient) - Width(m_rcContainerWindow);
        m_nPrevHeight += Height(m_rcContainerClient) - Height(m_rcContainerWindow);
    }

    // The order holds one step per four bits, lowest first: 0x321 runs step 1, then 2, then 3. A
    // value that matches no step does nothing.
    for (int step = 0; step < 3; ++step)
        ExecuteSizing((m_nStepOrder >> (4 * step)) & 0xF);

    m_pControl->SetWindowPos(nullptr, m_rcWork.left, m_rcWork.top, Width(m_rcWork), Height(m_rcWork),
                             SWP_NOZORDER | SWP_NOACTIVATE);
    m_nPrevWidth = m_nNewWidth;
    m_nPrevHeight = m_nNewHeight;
    m_bFirstResize = false;
}

void CControlSizingDefinition::ExecuteSizing(UINT nStep)
{
    switch (nStep) {
    case SIZING_STEP_PROJECT: Project(); break;
    case SIZING_STEP_PRESERVE: Preserve(); break;
    case SIZING_STEP_FOLLOW: Follow(); break;
    default: break;
    }
}

void CControlSizingDefinition::Project()
{
    // A previous size of 0 cannot be scaled from.
    if ((m_nProjectMask & SIZING_PROJECT_HORZ) && m_nPrevWidth != 0) {
        m_rcWork.left = Scale(m_rcWork.left, m_dHorzScale, m_nPrevWidth, m_nNewWidth);
        m_rcWork.right = Scale(m_rcWork.right, m_dHorzScale, m_nPrevWidth, m_nNewWidth);
    }
    if ((m_nProjectMask & SIZING_PROJECT_VERT) && m_nPrevHeight != 0) {
        m_rcWork.top = Scale(m_rcWork.top, m_dVertScale, m_nPrevHeight, m_nNewHeight);
        m_rcWork.bottom = Scale(m_rcWork.bottom, m_dVertScale, m_nPrevHeight, m_nNewHeight);
    }
}

// Puts edges back where the control stood before this run. If only one edge of a pair is kept, the
// opposite one moves by the same distance, so the width from earlier steps survives. A work
// rectangle from 150 to 300 with an old left edge of 100 becomes 100 to 250.
void CControlSizingDefinition::Preserve()
{
    const RECT& c = m_rcControl;
    RECT& r = m_rcWork;
    const UINT mask = m_nPreserveMask;
    if (mask & SIZING_PRESERVE_LEFT) {
        if (!(mask & SIZING_PRESERVE_RIGHT))
            r.right += c.left - r.left;
        r.left = c.left;
    }
    if (mask & SIZING_PRESERVE_RIGHT) {
        if (!(mask & SIZING_PRESERVE_LEFT))
            r.left += c.right - r.right;
        r.right = c.right;
    }
    if (mask & SIZING_PRESERVE_TOP) {
        if (!(mask & SIZING_PRESERVE_BOTTOM))
            r.bottom += c.top - r.top;
        r.top = c.top;
    }
    if (mask & SIZING_PRESERVE_BOTTOM) {
        if (!(mask & SIZING_PRESERVE_TOP))
            r.top += c.bottom - r.bottom;
        r.bottom = c.bottom;
    }
}

// Keeps an edge's distance to the container border on its side. For a control from 100 to 180 in a
// container growing from 400 to 460, following right alone gives 160 to 240, and following both
// sides gives 100 to 240.
void CControlSizingDefinition::Follow()
{
    const RECT& c = m_rcControl;
    RECT& r = m_rcWork;
    const RECT r0 = r;
    const UINT mask = m_nFollowMask;
    const int dW = m_nNewWidth - m_nPrevWidth;
    const int dH = m_nNewHeight - m_nPrevHeight;
    const bool left = mask & SIZING_FOLLOW_LEFT;
    const bool right = mask & SIZING_FOLLOW_RIGHT;
    if (left)
        r.left = c.left;
    if (right)
        r.right = c.right + dW;
    // A single followed edge drags the other along by its own shift, measured from r0, unless the
    // free-width flag is set.
    if (left != right && !(mask & SIZING_FOLLOW_FREE_WIDTH)) {
        if (left)
            r.right += r.left - r0.left;
        else
            r.left += r.right - r0.right;
    }
    const bool top = mask & SIZING_FOLLOW_TOP;
    const bool bottom = mask & SIZING_FOLLOW_BOTTOM;
    if (top)
        r.top = c.top;
    if (bottom)
        r.bottom = c.bottom + dH;
    if (top != bottom && !(mask & SIZING_FOLLOW_FREE_HEIGHT)) {
        if (top)
            r.bottom += r.top - r0.top;
        else
            r.top += r.bottom - r0.bottom;
    }
}

bool CControlSizingDefinition::IsUptoScale() const
{
    // Without a live control there is nothing to adjust, which counts as up to scale.
    if (!m_pControl || !::IsWindow(m_pControl->m_hWnd))
        return true;
    CWnd* parent = m_pControl->GetParent();
    if (!parent || !::IsWindow(parent->m_hWnd))
        return true;
    RECT parentClient{};
    parent->GetClientRect(&parentClient);
    RECT controlClient{};
    m_pControl->GetClientRect(&controlClient);
    return Width(parentClient) == m_nPrevWidth && Height(parentClient) == m_nPrevHeight &&
           Width(controlClient) == Width(m_rcWork) && Height(controlClient) == Height(m_rcWork);
}

bool CControlSizingDefinition::ParentChanged() const
{
    CWnd* parent = m_pControl && ::IsWindow(m_pControl->m_hWnd) ? m_pControl->GetParent() : nullptr;
    if (!parent)
        return false;
    RECT parentClient{};
    parent->GetClientRect(&parentClient);
    return Width(parentClient) != m_nPrevWidth || Height(parentClient) != m_nPrevHeight;
}

bool CControlSizingDefinition::ParentHasResized() const
{
    return true;
}

void CControlSizingDefinition::RestoreLastControlSize()
{
    // m_rcWork still holds the result of the last ResizeTo, so the steps need not run again.
    if (m_pControl && ::IsWindow(m_pControl->m_hWnd))
        m_pControl->SetWindowPos(nullptr, m_rcWork.left, m_rcWork.top, Width(m_rcWork), Height(m_rcWork),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CControlSizingDefinition::SizesControl(const CWnd* pWnd) const
{
    return m_pControl == pWnd;
}
