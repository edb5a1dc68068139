// CFlowwrightDoc: the document behind one diagram window. It names the
// diagram by its dotted path in the open template, owns the diagram's model,
// fills it from the template document when the window opens and writes it
// back when the window closes or the template is saved. It never reads or
// writes a file: the template document is the store.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <flowwrightmodel/cdiagrampath.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/guirecords.h>

#include <afx/cdocument.h>

class CFrameWnd;
class CView;

namespace flowwright {

class CFlowwrightViewport;

class FLOWWRIGHTDIAGRAM_EXPORT CFlowwrightDoc : public CDocument {
    DECLARE_DYNCREATE(CFlowwrightDoc)
public:
    CFlowwrightDoc();
    ~CFlowwrightDoc() override;

    // Opens the diagram named by the text after the last backslash.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // A modified diagram is stored in the template document.
    BOOL SaveModified() override;
    // The node-property dialog gives up its pending changes first.
    BOOL CanCloseFrame(CFrameWnd* pFrame) override;
    // The title follows the path and the model; the text given is not used.
    void SetTitle(LPCTSTR lpszTitle) override;
    BOOL IsModified() override;
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    void DeleteContents() override;
    void Serialize(CArchive& ar) override;

    CDiagramPath GetDiagramPath() const { return m_path; }
    CFlowwrightModel& GetModel() { return m_model; }
    // The viewport of the first view, or null.
    CFlowwrightViewport* GetViewport() const;

    // Writes the model into the template document (what is not connected
    // left out, one message each).
    bool SaveDiagram();
    // After a store into the template: the window keeps its changed mark
    // until the template is written, but the diagram needs no store again
    // until it changes (NeedsStore), so one save tells its messages once.
    void KeepChangedMark();
    bool NeedsStore();
    // With bAsk and a modified diagram the user is asked (message 33624);
    // No leaves it. Otherwise a modified diagram is stored.
    void SaveIfModified(bool bAsk);
    // Selects the symbol or link with the UID in the view, when both exist.
    void SelectComponent(long nUID, CView* pView);
    // The scenario was renamed: the path's first name, the title and a main
    // diagram's start label follow.
    void RenameScenario(const CString& strOldName, const CString& strNewName);
    void ShowSymbolPorts(bool bShow);
    void ShowUnusedBranchPorts(bool bShow);
    // Recolours from the colour settings; not an edit.
    void ApplyColors();
    // Deep copies of the probe properties of the connected probed links (the
    // list is emptied first; the caller deletes the copies).
    void GetBOProbeProperties(CGUIPropertyArray& properties);
    // Each property's description and values go into the probe property of
    // that name; the document is marked modified in any case.
    void SetBOProbeProperties(const CGUIPropertyArray& properties);

    // The window title of a path and a model (the title rules).
    static CString MakeTitle(const CDiagramPath& path, const CFlowwrightModel& model);

protected:
    // File Save does nothing while a diagram window is active.
    afx_msg void OnFileSave();
    DECLARE_MESSAGE_MAP()

private:
    void RedrawViews();

    CDiagramPath m_path;
    CFlowwrightModel m_model;
    // Marked changed without a change since the last store (KeepChangedMark).
    bool m_bStoredMark = false;
};

} // namespace flowwright
