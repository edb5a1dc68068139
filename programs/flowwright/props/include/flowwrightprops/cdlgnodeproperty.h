// CDlgNodeProperty: the modeless property window of the selected symbol or
// link: its label and description, and below them the component property
// sheet with the page of its kind. Changes are stored with Apply, or after
// a Yes to the save question when another component is shown or the window
// closes. Closing hides the window; the main frame owns it.
#pragma once

#include <flowwrightprops/flowwrightprops_export.h>

#include <afx/cdialog.h>
#include <afx/cedit.h>
#include <afx/cstring.h>

#include <memory>

class CODComponent;
class CODController;

namespace flowwright {

class CCompPropSheet;
class IZTComponent;

// Posted to the main frame to bring the node-property dialog to the front.
inline constexpr UINT WM_ZT_SHOWNODEPROPERTY = 1034;
// Sent to the main frame to release the node-property dialog.
inline constexpr UINT WM_ZT_RELEASENODEPROPERTY = 1037;

// Grows the window to at least the size, keeping its top-left corner.
FLOWWRIGHTPROPS_EXPORT void EnsureMinWindowSize(CWnd& wnd, int nWidth, int nHeight);

class FLOWWRIGHTPROPS_EXPORT CDlgNodeProperty : public CDialog {
public:
    CDlgNodeProperty();
    ~CDlgNodeProperty() override;

    // Makes the window (hidden) with the library's template.
    BOOL Create(CWnd* pParentWnd);

    // Shows the component (see the class comment); a controller given
    // replaces the one kept. Nothing happens while the window stays hidden,
    // nor for the component already shown when bShow is false.
    void ShowComponent(CODComponent* pComponent, bool bShow, bool bAskSave, CODController* pController);
    // Pending changes asked about, then the window emptied unless bKeep,
    // and the controller forgotten when asked; nothing without a component.
    void Release(bool bKeep, bool bForgetController);
    // Loads the component again when there is one and the window shows.
    void Refresh();
    // The active page's check (an iterator's loop); true otherwise.
    bool Validate();
    // True when the window differs from the component; with bApply the
    // differences are stored and the diagram marked modified.
    bool Apply(bool bApply);
    // Asks about unsaved changes (33498): true when the caller must stop
    // (a refused check, or Cancel when offered).
    bool AskSaveChanges(bool bOfferCancel);
    // Replaces the selected search hit in its control by the replacement
    // when the selection is the find text (case ignored); then applies.
    bool ReplaceSelection(const CString& strFind, const CString& strReplace);

    CODComponent* GetComponent() const;
    CODController* GetController() const { return m_pController; }
    CCompPropSheet* GetSheet() const { return m_pSheet.get(); }
    // The position of the page that shows, -1 before the window exists.
    int GetActivePagePosition() const;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    afx_msg void OnApplyButton();
    afx_msg void OnReloadButton();
    afx_msg void OnCloseButton();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()

private:
    IZTComponent* CurrentZT() const;
    void LoadComponent();
    void SetEmpty(bool bEmpty);
    void ShowPageFor(IZTComponent* pZT, bool bReadOnly);
    void SelectSearchHit(IZTComponent* pZT);
    CWnd* SearchControl(int nField);
    void Forget();
    void ApplyMinimumSize();

    std::unique_ptr<CCompPropSheet> m_pSheet;
    CODComponent* m_pComponent = nullptr;
    long m_nComponentUID = 0; // to tell whether the component is still in its diagram
    CODController* m_pController = nullptr;
    CEdit m_editLabel;
    CEdit m_editDescription;
    DWORD m_dwHelpId = 0;
};

} // namespace flowwright
