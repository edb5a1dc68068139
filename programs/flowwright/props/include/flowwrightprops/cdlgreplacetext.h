// CDlgReplaceText: the modeless find/replace window over the labels,
// descriptions and page texts of one diagram, bound to that diagram's
// controller and its search record; the hits are shown in the
// node-property dialog. CDlgFindUID: asks for a component's UID, and the
// find-by-UID command on it.
#pragma once

#include <flowwrightprops/flowwrightprops_export.h>

#include <afx/cdialog.h>
#include <afx/cstring.h>

class CODController;

namespace flowwright {

class CDlgNodeProperty;
struct FindReplaceParams;

class FLOWWRIGHTPROPS_EXPORT CDlgReplaceText : public CDialog {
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
    bool IsReadOnly() const { return m_bReadOnly; }

    BOOL OnInitDialog() override;
    // Find next.
    void OnOK() override;
    void OnCancel() override;

protected:
    afx_msg void OnReplace();
    afx_msg void OnReplaceAll();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()

private:
    void FindNext();
    void EndSearch();
    void EnableFindText(bool bEnable);
    void UpdateButtons();

    CODController* m_pController = nullptr;
    FindReplaceParams* m_pParams = nullptr;
    CDlgNodeProperty* m_pNodeProperty = nullptr;
    bool m_bReadOnly = true;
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
