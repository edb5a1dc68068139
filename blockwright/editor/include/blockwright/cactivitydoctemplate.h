// CActivityDocTemplate: the single-document template each fragment owns, so
// several fragments stand side by side in a host that has its own main
// window and documents. It keeps its frame itself and never makes it the
// application's main window.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/cdoctemplate.h>

namespace blockwright {

class CActivityFrame;

class BLOCKWRIGHTEDITOR_EXPORT CActivityDocTemplate : public CSingleDocTemplate {
    DECLARE_DYNAMIC(CActivityDocTemplate)
public:
    // Resource id of the template's menu, accelerators and document string.
    static constexpr UINT IDR_ACTIVITY = 25200;

    CActivityDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                         CRuntimeClass* pViewClass);
    ~CActivityDocTemplate() override;

    CActivityFrame* GetFrame() const { return m_pFrame; }
    void SetFrame(CActivityFrame* pFrame) { m_pFrame = pFrame; }
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    // The base's initial update, then WM_AE_PANEINIT posted to the frame's panes.
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE) override;
    void CloseAllDocuments(BOOL bEndSession) override;

private:
    CActivityFrame* m_pFrame = nullptr;
};

} // namespace blockwright
