// The test path view: five pictures in a row, centred in the form, with the
// map's name and its input and output types around them.
#include <mapwrightui/ctestpathview.h>

#include <mapwrightui/cmiscutilsui.h>

#include <mapwrightdoc/cmapwrightdoc.h>

#include <afx/cdc.h>
#include <utils/busobj.h>

#include "mapwrightres.h"

#include <typeinfo>
#include <algorithm>

namespace mapwright {
namespace {

// The space between neighbouring pictures and between a picture and its text.
constexpr int kPathPictureGap = 10;
// GetNeededHeight adds this gap up four times, so a change here also changes the height the view
// reports.
constexpr int kPathTextGap = 5;
// Labels under the test input and result pictures while the map's name
// (in average characters) is at most this wide.
constexpr int kPathLabelWidthLimit = 300;

} // namespace

// Lets the framework create the view through its runtime class, which needs the constructor
// without arguments.
IMPLEMENT_DYNCREATE(CTestPathView, CFormView)

BEGIN_MESSAGE_MAP(CTestPathView, CFormView)
    ON_WM_CTLCOLOR()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CTestPathView::CTestPathView() : CFormView(IDD_TEST_PATH), m_nCharWidth(1), m_nLineHeight(1) {}

CTestPathView::~CTestPathView() = default;

// Prepares what the later methods measure and place: the brush, the pictures at the size of their
// bitmaps, the character width and line height, and last the layout over the finished controls.
void CTestPathView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    const COLORREF crWindow = ::GetSysColor(COLOR_WINDOW);
    // The brush is created once: OnInitialUpdate can run again, and a brush that already has a
    // handle must not get a second one.
    if (m_windowBrush.GetSafeHandle() == nullptr)
        m_windowBrush.CreateSolidBrush(crWindow);
    const struct {
        CColorReplaceBitmapButton* pButton;
        UINT nID;
        UINT nBitmap;
        UINT nDisabled;
    } pictures[] = {
        {&m_inputPicture, IDC_PATH_INPUT, IDB_TEST_INPUT, IDB_TEST_INPUT_OFF},
        {&m_inBusObjsPicture, IDC_PATH_BUSOBJS_IN, IDB_TEST_BUSOBJS, IDB_TEST_BUSOBJS_OFF},
        {&m_mapPicture, IDC_PATH_MAP, IDB_TEST_MAP, IDB_TEST_MAP_OFF},
        {&m_outBusObjsPicture, IDC_PATH_BUSOBJS_OUT, IDB_TEST_BUSOBJS, IDB_TEST_BUSOBJS_OFF},
        {&m_resultPicture, IDC_PATH_RESULT, IDB_TEST_RESULT, IDB_TEST_RESULT_OFF},
    };
    for (const auto& picture : pictures) {
        // A button that already has a window is not subclassed twice. One whose control cannot be
        // subclassed is passed over, and the others are still set up.
        if (picture.pButton->GetSafeHwnd() == nullptr && !picture.pButton->SubclassDlgItem(picture.nID, this))
            continue;
        picture.pButton->SetReplaceColors(RGB(0, 255, 0), crWindow);
        // The normal, selected and focused states share one bitmap; the last argument is the
        // disabled state. SizeToContent follows because it takes the button's size from the loaded
        // bitmap.
        picture.pButton->LoadBitmaps(picture.nBitmap, picture.nBitmap, picture.nBitmap, picture.nDisabled);
        picture.pButton->SizeToContent();
    }
    CClientDC dc(this);
    // The metrics have to come from the font the view uses; without one, the device context's own
    // font is measured. The old font goes back before the context is destroyed.
    CFont* pOldFont = GetFont() != nullptr ? dc.SelectObject(GetFont()) : nullptr;
    TEXTMETRIC metrics{};
    // If the metrics cannot be read, both fields keep their earlier values, at first the 1 from
    // the constructor. A line gets one extra pixel: a font height of 16 gives 17.
    if (dc.GetTextMetrics(&metrics)) {
        m_nCharWidth = metrics.tmAveCharWidth;
        m_nLineHeight = metrics.tmHeight + 1;
    }
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
    SetupLayout();
}

// Nodes are added before the rules that name them. The map hangs on the root, its neighbours on
// the map and the outer pictures on the neighbours, so the whole row follows the map.
void CTestPathView::SetupLayout()
{
    m_layout.Attach(this);
    for (const UINT nID :
         {IDC_PATH_INPUT, IDC_PATH_BUSOBJS_IN, IDC_PATH_MAP, IDC_PATH_BUSOBJS_OUT, IDC_PATH_RESULT, IDC_PATH_IN_TYPES,
          IDC_PATH_MAP_NAME, IDC_PATH_OUT_TYPES, IDC_PATH_INPUT_LABEL, IDC_PATH_RESULT_LABEL})
        m_layout.AddNode(nID);
    using L = CRelativeLayout;
    // The map in the middle, the pictures left and right of it in a row.
    m_layout.AddRule(IDC_PATH_MAP, L::CentreX, L::kRoot, L::CentreX);
    m_layout.AddRule(IDC_PATH_MAP, L::CentreY, L::kRoot, L::CentreY);
    // With the map's left edge at 200 this picture ends at 190. If it is 40 wide it starts at 150,
    // and the input picture ends at 140.
    m_layout.AddRule(IDC_PATH_BUSOBJS_IN, L::Right, IDC_PATH_MAP, L::Left, -kPathPictureGap);
    m_layout.AddRule(IDC_PATH_INPUT, L::Right, IDC_PATH_BUSOBJS_IN, L::Left, -kPathPictureGap);
    m_layout.AddRule(IDC_PATH_BUSOBJS_OUT, L::Left, IDC_PATH_MAP, L::Right, kPathPictureGap);
    m_layout.AddRule(IDC_PATH_RESULT, L::Left, IDC_PATH_BUSOBJS_OUT, L::Right, kPathPictureGap);
    for (const UINT nID : {IDC_PATH_BUSOBJS_IN, IDC_PATH_INPUT, IDC_PATH_BUSOBJS_OUT, IDC_PATH_RESULT})
        m_layout.AddRule(nID, L::CentreY, L::kRoot, L::CentreY);
    // The texts: the map's name below the map, the types above their
    // pictures, the labels below the test input and result.
    const struct {
        UINT nText;
        UINT nPicture;
        bool bAbove;
    } texts[] = {{IDC_PATH_MAP_NAME, IDC_PATH_MAP, false},
                 {IDC_PATH_IN_TYPES, IDC_PATH_BUSOBJS_IN, true},
                 {IDC_PATH_OUT_TYPES, IDC_PATH_BUSOBJS_OUT, true},
                 {IDC_PATH_INPUT_LABEL, IDC_PATH_INPUT, false},
                 {IDC_PATH_RESULT_LABEL, IDC_PATH_RESULT, false}};
    // A text above a picture whose top is 100 ends at 95; a text below a picture whose bottom is
    // 140 starts at 145.
    for (const auto& text : texts) {
        if (text.bAbove)
            m_layout.AddRule(text.nText, L::Bottom, text.nPicture, L::Top, -kPathTextGap);
        else
            m_layout.AddRule(text.nText, L::Top, text.nPicture, L::Bottom, kPathTextGap);
        m_layout.AddRule(text.nText, L::CentreX, text.nPicture, L::CentreX);
    }
    m_layout.RecalcLayout();
}

int CTestPathView::TextWidth(const CString& strText)
{
    // The widest line as the view's font draws it.
    CClientDC dc(this);
    CFont* pOldFont = GetFont() != nullptr ? dc.SelectObject(GetFont()) : nullptr;
    int nWidth = 0;
    int nStart = 0;
    // For "AB\nCDE\n" the pieces are positions 0 to 2 and 3 to 6. The next start, 7, equals the
    // length, so the final line break adds no empty line.
    while (nStart < strText.GetLength()) {
        int nEnd = strText.Find('\n', nStart);
        if (nEnd < 0)
            nEnd = strText.GetLength();
        nWidth = std::max(nWidth, static_cast<int>(dc.GetTextExtent(strText.Mid(nStart, nEnd - nStart)).cx));
        nStart = nEnd + 1;
    }
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
    // A character's width to spare, so that no text ends at its edge.
    return nWidth > 0 ? nWidth + m_nCharWidth : 0;
}

// Resizes the node but leaves its place to the next RecalcLayout. The height counts line breaks,
// so every line of the text must end in one, as RefreshPath builds it; an empty text gets no
// height.
void CTestPathView::SizeTextNode(UINT nID, const CString& strText)
{
    if (CRect* pRect = m_layout.GetNodeRect(nID)) {
        pRect->right = pRect->left + std::max(m_nCharWidth * strText.GetLength(), TextWidth(strText));
        pRect->bottom = pRect->top + m_nLineHeight * CMiscUtilsUi::CountChar(strText, '\n');
    }
}

// Copies the name and types from the document into the controls, resizes their nodes and
// recalculates the layout last, so that the texts are centred by their new widths.
void CTestPathView::RefreshPath()
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pDoc == nullptr || GetSafeHwnd() == nullptr)
        return;
    const CString strMapName = pDoc->GetMapProperties().m_strName;
    CString strInput;
    CString strOutput;
    // One line per variable: a type two variables use is listed twice.
    CBusObjs& vars = pDoc->GetBusObjs();
    for (INT_PTR i = 0; i < vars.GetSize(); ++i) {
        const CBusObjBase* pVar = vars[i];
        if (pVar == nullptr)
            continue;
        // The exact class is compared: a variable of another class, even one derived from these
        // two, adds no line.
        if (typeid(*pVar) == typeid(CBusObjIn))
            strInput += pVar->m_strBOType + "\n";
        else if (typeid(*pVar) == typeid(CBusObjOut))
            strOutput += pVar->m_strBOType + "\n";
    }
    SetDlgItemText(IDC_PATH_MAP_NAME, strMapName);
    const int nNameWidth = std::max(m_nCharWidth * strMapName.GetLength(), TextWidth(strMapName));
    if (CRect* pRect = m_layout.GetNodeRect(IDC_PATH_MAP_NAME))
        pRect->right = pRect->left + nNameWidth;
    // With an average character width of 7, a name of 42 characters (294) shows the labels and one
    // of 43 (301) hides them.
    const int nShow = m_nCharWidth * strMapName.GetLength() <= kPathLabelWidthLimit ? SW_SHOW : SW_HIDE;
    for (const UINT nID : {IDC_PATH_INPUT_LABEL, IDC_PATH_RESULT_LABEL})
        if (CWnd* pLabel = GetDlgItem(nID))
            pLabel->ShowWindow(nShow);
    SetDlgItemText(IDC_PATH_IN_TYPES, strInput);
    SizeTextNode(IDC_PATH_IN_TYPES, strInput);
    SetDlgItemText(IDC_PATH_OUT_TYPES, strOutput);
    SizeTextNode(IDC_PATH_OUT_TYPES, strOutput);
    // The root takes the current client area before the recalculation, because the map is centred
    // in it.
    if (CRect* pRoot = m_layout.GetNodeRect(CRelativeLayout::kRoot))
        GetClientRect(pRoot);
    m_layout.RecalcLayout();
}

// Gives the height at which no text is cut off, or 0 while the layout has no map node or the view
// no window.
int CTestPathView::GetNeededHeight()
{
    const CRect* pPicture = m_layout.GetNodeRect(IDC_PATH_MAP);
    if (pPicture == nullptr || GetSafeHwnd() == nullptr)
        return 0;
    int nPicture = 0;
    int nText = m_nLineHeight;
    for (const UINT nID : {IDC_PATH_MAP, IDC_PATH_BUSOBJS_IN, IDC_PATH_BUSOBJS_OUT, IDC_PATH_INPUT, IDC_PATH_RESULT})
        if (const CRect* pRect = m_layout.GetNodeRect(nID))
            nPicture = std::max(nPicture, pRect->Height());
    for (const UINT nID :
         {IDC_PATH_MAP_NAME, IDC_PATH_IN_TYPES, IDC_PATH_OUT_TYPES, IDC_PATH_INPUT_LABEL, IDC_PATH_RESULT_LABEL})
        if (const CRect* pRect = m_layout.GetNodeRect(nID))
            nText = std::max(nText, pRect->Height());
    // The row is centred vertically, so the tallest text is reserved on both sides of it. A
    // picture of 48 and a text of 34 need 48 + 2 * (5 + 34) + 10 = 136.
    return nPicture + 2 * (kPathTextGap + nText) + 2 * kPathTextGap;
}

void CTestPathView::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* /*pHint*/)
{
    if (lHint == HINT_MAP_LOADED || lHint == HINT_VARIABLE_TYPES || lHint == HINT_VARIABLE)
        RefreshPath();
}

void CTestPathView::OnDraw(CDC* pDC)
{
    if (CMiscUtilsUi::HasAppPalette())
        CMiscUtilsUi::RealizePalette(this, FALSE);
    // The form in the window colour, as its controls' backgrounds.
    CRect client;
    GetClientRect(&client);
    // The background is filled before the base class draws, or it would cover what that draws.
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    CFormView::OnDraw(pDC);
}

HBRUSH CTestPathView::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_BTN || nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_DLG) {
        pDC->SetBkColor(::GetSysColor(COLOR_WINDOW));
        // The view keeps the brush; the system merely uses the returned handle, so the brush has
        // to live as long as the controls.
        return static_cast<HBRUSH>(m_windowBrush.GetSafeHandle());
    }
    return CFormView::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CTestPathView::OnSize(UINT nType, int cx, int cy)
{
    // A zero scroll size keeps the form from showing scroll bars; its content is centred again
    // instead.
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    CFormView::OnSize(nType, cx, cy);
    // A size message can come before SetupLayout has run; there is no root rectangle to update
    // then.
    if (CRect* pRoot = m_layout.GetNodeRect(CRelativeLayout::kRoot); pRoot != nullptr && GetSafeHwnd() != nullptr) {
        GetClientRect(pRoot);
        m_layout.RecalcLayout();
    }
}

} // namespace mapwright
