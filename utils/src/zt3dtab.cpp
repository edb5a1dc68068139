/*
 * Shortens tab labels until the tabs fit the available width, and creates the tab control and the
 * views shown in it. SizeTabs first tries the narrowest labels to learn whether fitting is
 * possible, then cuts one tab at a time and measures again after each cut. When ellipsis labels
 * are not enough, a second stage cuts the text without adding an ellipsis. CreateTabCtrl has to
 * succeed before views are added as tabs.
 */
#include <utils/zt3dtab.h>

#include <afx/cframewnd.h>
#include <afx/crect.h>
#include <afx/cview.h>
#include <afx/winstyles.h>

namespace {

const char* const kEllipsis = "...";
// Added to the measured width in each fit test, so tabs measuring 100 need 112.
constexpr int kMargin = 12;

// Drops n characters from the end (all of them when there are fewer).
void DropEnd(CString& text, int n)
{
    text = text.Left(text.GetLength() > n ? text.GetLength() - n : 0);
}

} // namespace

ZT3DTabControl::ZT3DTabControl() = default;
ZT3DTabControl::~ZT3DTabControl() = default;

void ZT3DTabControl::SizeTabs(int nTabsWidth, int nRefWidth, int nAvailWidth)
{
    const CString ellipsis(kEllipsis);
    BOOL fits = TRUE;
    for (SECTab& tab : m_tabs) {
        // Labels under three characters are left alone, since the ellipsis would make them longer.
        if (tab.m_csFullLabel.GetLength() >= 3)
            tab.m_csLabel = ellipsis;
    }
    // Measured with the bare ellipses in place: if even these are too wide, they stay and the
    // first loop is skipped.
    if (nAvailWidth < MeasureTabs() + kMargin) {
        fits = FALSE;
    } else {
        for (SECTab& tab : m_tabs) {
            tab.m_csLabel = tab.m_csFullLabel;
            tab.m_bShortened = FALSE;
        }
    }
    m_bMayCut = nAvailWidth > nRefWidth;
    if (nAvailWidth <= 0 || m_tabs.empty()) {
        UpdateLabels();
        return;
    }

    int width = nTabsWidth;
    // Upper bound for the first loop, taken from the text there is to cut: labels of 4 and 8
    // characters give 8 + 6 + 10 = 24 passes.
    int passes = 8;
    for (const SECTab& tab : m_tabs)
        passes += tab.m_csFullLabel.GetLength() + 2;
    while (width + kMargin > nAvailWidth && fits) {
        for (const SECTab& tab : m_tabs)
            fits = tab.m_csLabel.GetLength() >= 3 && tab.m_csLabel != ellipsis;
        SECTab& tab = GetTab(GetTabToShorten());
        CString label = tab.m_csLabel;
        // An earlier ellipsis comes off before the text is cut: "Document" becomes "Docume...",
        // then "Docu...". At position 0 the ellipsis is the whole label and is not stripped.
        if (label.Find(kEllipsis) > 0)
            DropEnd(label, 3);
        DropEnd(label, 2);
        if (tab.m_csFullLabel.GetLength() >= 3)
            label += ellipsis;
        tab.m_csLabel = label;
        tab.m_bShortened = TRUE;
        width = MeasureTabs();
        // A bare "..." grows to "...." when shortened; a bound on the passes
        // ends labels that would never converge instead of looping for ever.
        if (--passes <= 0)
            fits = FALSE;
    }
    if (width + kMargin <= nAvailWidth) {
        UpdateLabels();
        return;
    }
    // Each pass drops characters, so the loop ends once every label is empty
    // (the may-cut flag then turns false).
    while (width + kMargin > nAvailWidth && m_bMayCut && !fits) {
        for (SECTab& tab : m_tabs) {
            tab.m_bShortened = TRUE;
            m_bMayCut = !tab.m_csLabel.IsEmpty();
        }
        DropEnd(GetTab(GetTabToShorten()).m_csLabel, 2);
        width = MeasureTabs();
    }
    UpdateLabels();
}

ZT3DTab::ZT3DTab() = default;
ZT3DTab::~ZT3DTab() = default;

BOOL ZT3DTab::CreateTabCtrl(DWORD, UINT nID)
{
    // Calling this again replaces the control. The pointer goes back to null when creation fails,
    // so a later call has nothing stale to delete.
    delete m_pTabCtrl;
    m_pTabCtrl = new ZT3DTabControl;
    if (!m_pTabCtrl->Create(m_dwTabCtrlStyle | WS_CHILD | WS_VISIBLE, CRect(), this, nID)) {
        delete m_pTabCtrl;
        m_pTabCtrl = nullptr;
        return FALSE;
    }
    return TRUE;
}

CView* ZT3DTab::AddViewTab(CRuntimeClass* pClass, const CString& strLabel, UINT nId, CFrameWnd* pFrame, CDocument* pDoc,
                           CDocTemplate* pTemplate)
{
    CCreateContext context;
    context.m_pNewViewClass = pClass;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewDocTemplate = pTemplate;
    context.m_pCurrentFrame = pFrame;
    auto* pView = dynamic_cast<CView*>(pClass->CreateObject());
    if (pView == nullptr)
        return nullptr;
    // The view starts as a hidden 1 by 1 child and becomes a tab only once its window exists.
    if (!pView->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 1, 1), this, nId, &context))
        return nullptr;
    AddTab(pView, strLabel);
    return pView;
}
