#include <bowrightapp/cchildframe.h>

#include "brtext.h"

#include <bowrightapp/cbowrightapp.h>

#include <bowrightdoc/cbowrightdoc.h>

#include <bowrightappids.h>

#include <qvcommon2/defmessagebox.h>
#include <srvlink2/crzbusobjdef.h>

#include <afx/cdocument.h>
#include <afx/winmsg.h>

using srvlink2::CRZBusObjDef;

namespace bowright {

namespace {

// Yes, Yes to all, No, No to all, Cancel; Yes, No, Cancel.
constexpr unsigned kManyChoices = 7;
constexpr unsigned kOneChoice = 3;
constexpr int kDefaultWidth = 700;
constexpr int kDefaultHeight = 400;

} // namespace

IMPLEMENT_DYNCREATE(CChildFrame, SECMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, SECMDIChildWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CChildFrame::CChildFrame() = default;

CChildFrame::~CChildFrame() = default;

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.cx = kDefaultWidth;
    cs.cy = kDefaultHeight;
    return SECMDIChildWnd::PreCreateWindow(cs);
}

int CChildFrame::CloseWithPrompt(bool bMultiple, int nAnswer, bool bClose)
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    auto* pDoc = dynamic_cast<CBowrightDoc*>(GetActiveDocument());
    if (pApp == nullptr || pDoc == nullptr) {
        if (bClose)
            SECMDIChildWnd::OnClose();
        return nAnswer;
    }
    EditorDocuments& editors = pApp->GetEditorDocuments();
    if (!pDoc->IsModified()) {
        if (bClose)
            SECMDIChildWnd::OnClose();
        return nAnswer;
    }
    if (nAnswer != kYesToAll && nAnswer != kNoToAll) {
        CRZBusObjDef* pDef = pDoc->GetDefinition();
        const CString strName =
            pDef != nullptr ? CString(pDef->name(static_cast<unsigned short>(0))) : pDoc->GetTitle();
        nAnswer = DMessageBox(BrText(IDS_BR_SAVE_CHANGES, strName), "", DllLoadString(IDS_BR_CAPTION), nullptr,
                              bMultiple ? kManyChoices : kOneChoice);
    }
    switch (nAnswer) {
    case kCancel: return kCancel;
    case kYes:
    case kYesToAll: {
        CWaitCursor wait;
        if (!editors.save || !editors.save(pDoc))
            return kCancel;
        break;
    }
    case kNo:
    case kNoToAll:
        // The window closes first: a definition never stored is deleted by
        // the discard, and the window's views must not see it go.
        if (bClose) {
            CDocument* pKept = pDoc;
            auto discard = editors.discard;
            pKept->m_bAutoDelete = FALSE;
            SECMDIChildWnd::OnClose();
            if (discard)
                discard(pKept);
            delete pKept;
            return nAnswer;
        }
        if (editors.discard)
            editors.discard(pDoc);
        return nAnswer;
    default: break;
    }
    if (bClose)
        SECMDIChildWnd::OnClose();
    return nAnswer;
}

void CChildFrame::OnClose()
{
    CloseWithPrompt(false, kYes, true);
}

} // namespace bowright
