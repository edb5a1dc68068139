#include <blockwright/cactivitydoctemplate.h>

#include <blockwright/aemessages.h>
#include <blockwright/cactivityframe.h>

#include <afx/cdocument.h>
#include <afx/cview.h>
#include <afx/msgbox.h>

namespace blockwright {

IMPLEMENT_DYNAMIC(CActivityDocTemplate, CSingleDocTemplate)

CActivityDocTemplate::CActivityDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                           CRuntimeClass* pViewClass)
    : CSingleDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{}

CActivityDocTemplate::~CActivityDocTemplate() = default;

CDocument* CActivityDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDoc = m_pOnlyDoc;
    CFrameWnd* pFrame = nullptr;
    bool bCreated = false;
    if (pDoc != nullptr) {
        if (!pDoc->SaveModified())
            return nullptr;
        pFrame = m_pFrame;
    } else {
        pDoc = CreateNewDocument();
        bCreated = true;
    }
    if (pDoc == nullptr) {
        AfxMessageBox("Failed to create empty document.", MB_ICONEXCLAMATION);
        return nullptr;
    }
    bool bFrameCreated = false;
    if (pFrame == nullptr) {
        const BOOL bAutoDelete = pDoc->m_bAutoDelete;
        pDoc->m_bAutoDelete = FALSE;
        pFrame = CreateNewFrame(pDoc, nullptr);
        pDoc->m_bAutoDelete = bAutoDelete;
        if (pFrame == nullptr) {
            AfxMessageBox("Failed to create empty document.", MB_ICONEXCLAMATION);
            if (bCreated)
                delete pDoc;
            return nullptr;
        }
        bFrameCreated = true;
    }
    if (lpszPathName == nullptr) {
        SetDefaultTitle(pDoc);
        if (!bMakeVisible)
            pDoc->m_bEmbedded = TRUE;
        if (!pDoc->OnNewDocument()) {
            if (bFrameCreated)
                pFrame->DestroyWindow();
            return nullptr;
        }
    } else {
        CWaitCursor wait;
        const BOOL bWasModified = pDoc->IsModified();
        pDoc->SetModifiedFlag(FALSE);
        if (!pDoc->OnOpenDocument(lpszPathName)) {
            if (bFrameCreated)
                pFrame->DestroyWindow();
            else if (!pDoc->IsModified())
                pDoc->SetModifiedFlag(bWasModified);
            return nullptr;
        }
        pDoc->SetPathName(lpszPathName);
    }
    if (bFrameCreated && m_pFrame == nullptr) {
        m_pFrame = dynamic_cast<CActivityFrame*>(pFrame);
        if (m_pFrame != nullptr)
            m_pFrame->SetOwnerTemplate(this);
    }
    InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
    return pDoc;
}

void CActivityDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    CSingleDocTemplate::InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
    if (auto* pActivityFrame = dynamic_cast<CActivityFrame*>(pFrame))
        pActivityFrame->PostPaneInit();
}

void CActivityDocTemplate::CloseAllDocuments(BOOL bEndSession)
{
    CSingleDocTemplate::CloseAllDocuments(bEndSession);
}

} // namespace blockwright
