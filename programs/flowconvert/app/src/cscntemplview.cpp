/*
 * Hosts a property sheet for a scenario template inside a form view, with Save and Reload buttons
 * below it, and supplies the document templates that decide which names open here or as XML. The
 * view creates the sheet in OnCreate and owns it; the buttons only pass on to the sheet, whose
 * pages do the loading and saving. The document itself carries no data. Sizing goes through
 * LayOut, which may be called before the controls exist and then does nothing.
 */
#include <flowconvertapp/cscntemplview.h>

#include <flowconvertapp/ctmplpropsheet.h>

#include "flowconvertapp_p.h"
#include "flowconvertres.h"

#include <utils/childplace.h>

#include <afx/ccmdtarget.h>
#include <afx/cdc.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <algorithm>

namespace flowconvert {
namespace {

// The name split as the document templates read it: the base name (without
// folder and extension) and the extension with its dot.
void SplitTemplateName(LPCTSTR lpszPathName, CString& strBase, CString& strExt)
{
    // The folder is cut off first, so a dot in a folder name is not taken for the extension. For
    // "a.b\Foo.tar.xml" the name is "Foo.tar.xml", the base "Foo.tar" and the extension ".xml".
    // ReverseFind gives -1 when nothing is found, so a name with neither slash nor dot comes back
    // whole with an empty extension.
    CString strName = lpszPathName != nullptr ? lpszPathName : "";
    const int nSlash = std::max(strName.ReverseFind('/'), strName.ReverseFind('\\'));
    if (nSlash >= 0)
        strName = strName.Mid(nSlash + 1);
    const int nDot = strName.ReverseFind('.');
    strBase = nDot >= 0 ? strName.Left(nDot) : strName;
    strExt = nDot >= 0 ? strName.Mid(nDot) : CString();
}

// A template's own names: yesAttemptNative unless the name is open already.
CDocTemplate::Confidence ClaimName(CDocTemplate::Confidence standard, bool bOwnName)
{
    // An open document has to win, or MFC would open the same name a second time instead of
    // activating it. A name that is not the template's own keeps the standard confidence.
    return standard != CDocTemplate::yesAlreadyOpen && bOwnName ? CDocTemplate::yesAttemptNative : standard;
}

} // namespace

// ---- the document ----

IMPLEMENT_DYNCREATE(CScnTemplDoc, CDocument)

CScnTemplDoc::CScnTemplDoc() = default;

CScnTemplDoc::~CScnTemplDoc() = default;

BOOL CScnTemplDoc::OnOpenDocument(LPCTSTR /*lpszPathName*/)
{
    // The pages read the server's template themselves.
    return TRUE;
}

// Nothing goes through an archive, as the pages load and save the template.
void CScnTemplDoc::Serialize(CArchive& /*ar*/) {}

// ---- the view ----

IMPLEMENT_DYNCREATE(CScnTemplView, CFormView)

BEGIN_MESSAGE_MAP(CScnTemplView, CFormView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_BN_CLICKED(kSave, OnSave)
    ON_BN_CLICKED(kReload, OnReload)
END_MESSAGE_MAP()

CScnTemplView::CScnTemplView() : CFormView(kTemplate) {}

CScnTemplView::~CScnTemplView()
{
    // The sheet and its pages go before the view's window.
    m_pSheet.reset();
}

int CScnTemplView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFormView::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pSheet = std::make_unique<CTmplPropSheet>(this);
    // WS_CHILD makes the sheet part of the view instead of a window of its own. Returning -1 makes
    // Windows give up creating the view.
    if (!m_pSheet->Create(this, WS_CHILD | WS_VISIBLE, 0)) {
        m_pSheet.reset();
        return -1;
    }
    return 0;
}

void CScnTemplView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    // The frame only marks the margin in the dialog resource. Hidden, it keeps its place, and
    // LayOut still measures the margin from it.
    if (CWnd* pFrame = GetDlgItem(kMarginFrame))
        pFrame->ShowWindow(SW_HIDE);
    CRect client;
    GetClientRect(&client);
    LayOut(client.Width(), client.Height());
}

void CScnTemplView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    CFormView::OnUpdate(pSender, lHint, pHint);
    // A window smaller than the smallest layout scrolls.
    SetScrollSizes(MM_TEXT, CSize(kMinWidth, kMinHeight));
}

void CScnTemplView::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
    LayOut(cx, cy);
}

void CScnTemplView::LayOut(int cx, int cy)
{
    CWnd* pFrame = GetDlgItem(kMarginFrame);
    CWnd* pSave = GetDlgItem(kSave);
    CWnd* pReload = GetDlgItem(kReload);
    // Size messages can arrive while the window is still being built, before the controls or the
    // sheet are there.
    if (pFrame == nullptr || pSave == nullptr || pReload == nullptr || m_pSheet == nullptr ||
        m_pSheet->GetSafeHwnd() == nullptr)
        return;
    // These lower limits are the scroll sizes set in OnUpdate. A smaller window gets the smallest
    // layout and scrolls over it, so the two must stay the same.
    const int w = std::max(cx, kMinWidth);
    const int h = std::max(cy, kMinHeight);
    m_layout = CSize(w, h);
    const int m = ChildRectOf(*this, pFrame).left;
    // The two buttons keep their sizes and their gap; the gap's middle at
    // half the width, Save to the left, their bottom a margin above the
    // bottom.
    const CRect save = ChildRectOf(*this, pSave);
    const CRect reload = ChildRectOf(*this, pReload);
    // The gap is measured before either button moves. With a width of 400 and a gap of 10, Save
    // ends at 195 and Reload starts at 205.
    const int nGap = reload.left - save.right;
    const int nGapLeft = w / 2 - nGap / 2;
    const int nBottom = h - m;
    PlaceChild(pSave, nGapLeft - save.Width(), nBottom - save.Height(), nGapLeft, nBottom);
    PlaceChild(pReload, nGapLeft + nGap, nBottom - reload.Height(), nGapLeft + nGap + reload.Width(), nBottom);
    // The taller button sets the limit for the sheet. With a height of 300, a margin of 10 and
    // buttons 20 high, the buttons span 270 to 290 and the sheet 10 to 260.
    const int nButtonsTop = nBottom - std::max(save.Height(), reload.Height());
    PlaceChild(m_pSheet.get(), m, m, w - m, nButtonsTop - m);
}

void CScnTemplView::OnSave()
{
    // The wait cursor lasts until this object goes out of scope, so it needs a name to cover the
    // whole save.
    const CWaitCursor wait;
    if (m_pSheet != nullptr)
        m_pSheet->SavePages();
}

void CScnTemplView::OnReload()
{
    const CWaitCursor wait;
    if (m_pSheet != nullptr)
        m_pSheet->LoadPages();
}

// ---- the document templates ----

IMPLEMENT_DYNAMIC(CScnTmplTemplate, CMultiDocTemplate)

CScnTmplTemplate::CScnTmplTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                   CRuntimeClass* pViewClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{}

CScnTmplTemplate::~CScnTmplTemplate() = default;

CDocTemplate::Confidence CScnTmplTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    CString strBase;
    CString strExt;
    SplitTemplateName(lpszPathName, strBase, strExt);
    // The base class runs first, as it finds a document already open and sets rpDocMatch. The
    // template's name may stand anywhere in the base name, in the same case.
    return ClaimName(CMultiDocTemplate::MatchDocType(lpszPathName, rpDocMatch), strBase.Find(CScnTemplDoc::kName) >= 0);
}

IMPLEMENT_DYNAMIC(CXMLTemplate, CMultiDocTemplate)

CXMLTemplate::CXMLTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{}

CXMLTemplate::~CXMLTemplate() = default;

CDocTemplate::Confidence CXMLTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    CString strBase;
    CString strExt;
    SplitTemplateName(lpszPathName, strBase, strExt);
    // The extension only has to contain "xml" in lower case, so ".xml" counts, and so would
    // ".xmlx".
    return ClaimName(CMultiDocTemplate::MatchDocType(lpszPathName, rpDocMatch), strExt.Find("xml") >= 0);
}

} // namespace flowconvert
