// CTemplatePropPage: the GUI properties of a template: the general
// properties (the GUI properties tab of the template definition) and the
// properties of the business-object probes on a diagram's links (the page
// run as a dialog for one diagram). A tree lists them under a root per
// group; the selected property's type, description, limits and values are
// edited beside it and committed with Apply (1065) or when the selection
// leaves it. The lists are read from and written to the template document
// under the page's element path.
//
// CDlgNewProperty: the name of a new general property, or the new name of
// one, refused when empty, against the template property naming rule, or
// when another general or probe property has it (ignoring case).
#pragma once

#include <flowwrightsheet/flowwrightsheet_export.h>

#include <flowwrightdiagram/cpropertyvaluesgrid.h>
#include <flowwrightmodel/guirecords.h>

#include <suitenamedialog/cnamedialog.h>

#include <afx/ccombobox.h>
#include <afx/cpropertysheet.h>
#include <afx/cspinbuttonctrl.h>
#include <afx/cstring.h>

class ZTTreeCtrl;

namespace flowwright {

class CFlowwrightDoc;
class ITmplPropSheet;

class FLOWWRIGHTSHEET_EXPORT CTemplatePropPage : public CPropertyPage {
public:
    CTemplatePropPage();
    ~CTemplatePropPage() override;

    // Which groups the page shows (the tab: general only; a diagram's
    // dialog: probes only) and where the document keeps them (the tab:
    // "GUITemplateDefinition/GUIProperties"; a diagram: its layout's
    // GUIProperties). Set before the window is made.
    void SetShowProperties(bool bGeneral, bool bProbes);
    void SetElementPath(const CString& strPath);
    // The sheet that holds the page; null when the page runs as a dialog.
    void SetSheet(ITmplPropSheet* pSheet) { m_pSheet = pSheet; }
    // The open diagram whose probe properties the page edits; null: the
    // probe properties of the template document at the element path.
    void SetProbeDocument(CFlowwrightDoc* pDocument) { m_pProbeDocument = pDocument; }

    // Load (false) fills the tree from the document; save (true) commits
    // pending edits and writes the lists back. False when a commit fails.
    bool TransferData(bool bSave);

    // The selected item's property shown in the editors.
    void ShowProperty(HTREEITEM hItem);
    // The editors enabled for the item, then the item's property shown.
    void SelectItem(HTREEITEM hItem);
    // The editors' contents into the item's property; false (nothing
    // changed) when no type is chosen.
    bool CommitProperty(HTREEITEM hItem);
    // The chosen type checked against the values and the editors set for it.
    void ApplyTypeRules(bool bByUser);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;
    void OnCancel() override;

    bool IsDirty() const { return m_bDirty; }
    // An uncommitted edit of the selected property committed (a refused
    // commit leaves everything as it is: false), then the page clean.
    bool CommitPendingEdit();
    bool IsChanged() const { return m_bChanged; }
    const CGUIPropertyArray& GetGeneralProperties() const { return m_generalProperties; }
    const CGUIPropertyArray& GetProbeProperties() const { return m_probeProperties; }
    ZTTreeCtrl* GetTree() const { return m_pTree; }
    // The two roots (null when that group is not shown).
    HTREEITEM GetGeneralRoot() const;
    HTREEITEM GetProbeRoot() const;
    // The property an item carries; null for a root.
    CGUIProperty* GetItemProperty(HTREEITEM hItem) const;
    bool IsProbeItem(HTREEITEM hItem) const;

    // Whether a general or a probe property has the name (ignoring case).
    bool IsPropertyNameUsed(const CString& strName) const;

    // The texts of the roots.
    static CString GeneralRootText();
    static CString ProbeRootText();

protected:
    afx_msg void OnSelChanging(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnNewProperty();
    afx_msg void OnDeleteProperty();
    afx_msg void OnRenameProperty();
    afx_msg void OnApplyProperty();
    afx_msg void OnCancelProperty();
    afx_msg void OnAddValue();
    afx_msg void OnDeleteValues();
    afx_msg void OnTypeChosen();
    afx_msg void OnEditChanged();
    afx_msg void OnValuesChanged();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    // The page's one exchange with the diagram document's probe properties.
    void ExchangeDocumentProbes(bool bSave);
    void FillRoot(HTREEITEM hRoot, const CGUIPropertyArray& properties);
    HTREEITEM FindRoot(const CString& strText) const;
    void InsertRoots();
    void SetDirty(bool bDirty);
    void MarkChanged();
    CString ChosenType() const;
    void ChooseType(const CString& strType);
    void EnableEditors(bool bEnable);
    void SetGridReadOnly(bool bReadOnly);
    // Closing as a dialog: the two questions; false keeps the page open.
    bool QueryClose();
    // The item the tree's commands work on: the selected one.
    HTREEITEM CommandItem() const;

    CGUIPropertyArray m_generalProperties;
    CGUIPropertyArray m_probeProperties;
    bool m_bShowGeneral = true;
    bool m_bShowProbes = false;
    CString m_strElementPath;
    CFlowwrightDoc* m_pProbeDocument = nullptr;
    ITmplPropSheet* m_pSheet = nullptr;
    bool m_bDirty = false;
    bool m_bChanged = false;
    CString m_strLastType;
    // Set while the editors are filled from a property: their change
    // notices are not the user's.
    bool m_bShowing = false;
    // Set while the editors of a general property are enabled.
    bool m_bEditable = false;
    // Set while the tree is filled: its notices change nothing.
    bool m_bFilling = false;
    // The lists were read (a save writes only what was read).
    bool m_bLoaded = false;

    ZTTreeCtrl* m_pTree = nullptr;
    CComboBox m_typeBox;
    CSpinButtonCtrl m_maxValuesSpin;
    CPropertyValuesGrid m_grid;
};

// The name dialog (the suite's CNameDialog: m_strName in and out, the
// caption m_strCaption) with the template property naming rule and no name
// another property of the page has.
class FLOWWRIGHTSHEET_EXPORT CDlgNewProperty : public suite::CNameDialog {
public:
    explicit CDlgNewProperty(CTemplatePropPage* pPage, CWnd* pParent = nullptr);

    // Renaming: the property's name now, which the new name may equal
    // (ignoring case).
    CString m_strFormerName;

protected:
    CString EmptyNameMessage() const override;
    bool AcceptName(const CString& strName) override;
    DECLARE_MESSAGE_MAP()

private:
    CTemplatePropPage* m_pPage;
};

} // namespace flowwright
