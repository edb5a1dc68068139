// CDlgReplaceText: the modeless find/replace window over the labels,
// descriptions and page texts of one diagram, bound to that diagram's
// controller and its search record; the hits are shown in the
// node-property dialog (the diagram editors' CFindReplaceBox; Replace stays
// as the binding left it when a search ends). CDlgFindUID: asks for a
// component's UID, and the find-by-UID command on it.
#pragma once

#include <flowwrightprops/flowwrightprops_export.h>

#include <suitecomponentdata/cfindreplacebox.h>

#include <afx/cdialog.h>
#include <afx/cstring.h>

class CODController;

namespace flowwright {

class CDlgNodeProperty;
struct FindReplaceParams;

class FLOWWRIGHTPROPS_EXPORT CDlgReplaceText : public suite::CFindReplaceBox {
public:
    CDlgReplaceText();
    ~CDlgReplaceText() override;

    // Makes the window (hidden) with the library's template.
    BOOL Create(CWnd* pParentWnd);
    // The node-property dialog that shows the hits and replaces one.
    void SetNodePropertyDialog(CDlgNodeProperty* pDialog) { m_pNodeProperty = pDialog; }

    // Binds the window to a diagram (all may be null; without a flag the
    // read-only state stays) and shows it.
    void Setup(CODController* pController, FindReplaceParams* pParams, const bool* pReadOnly);
    CODController* GetController() const { return m_pController; }

    BOOL OnInitDialog() override;

protected:
    bool HasDiagram() const override { return m_pController != nullptr; }
    bool SearchStep(suite::FindReplaceParams& params) override;
    void ResetSearch(suite::FindReplaceParams& params) override;
    void ShowHit() override;
    bool ReplaceShownHit(const CString& strFind, const CString& strWith) override;
    // The shown component's texts may have changed.
    void OnReplacedAll() override;
    CString MessageText(EMessage nMessage, const CString& strFind, const CString& strWith, int nReplaced,
                        int nHits) const override;
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateButtons();

    CODController* m_pController = nullptr;
    CDlgNodeProperty* m_pNodeProperty = nullptr;
    CString m_strCaption; // as the template has it
    bool m_bCaptionRead = false;
};

class FLOWWRIGHTPROPS_EXPORT CDlgFindUID : public CDialog {
public:
    explicit CDlgFindUID(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The text typed (edit 1041).
    CString m_strUID;

    // The find-by-UID command: the dialog asked, the text trimmed and read
    // as a decimal number (no digits: 0), the symbol or link with that UID
    // selected in the controller's diagram; none: message 33616. False
    // when nothing was selected.
    static bool FindInDiagram(CODController* pController, CWnd* pParent = nullptr);
};

} // namespace flowwright
