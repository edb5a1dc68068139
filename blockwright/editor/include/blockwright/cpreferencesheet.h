// The Preferences command's sheet: a General and an Editor page editing the
// session's editor settings, applied at once to the fragment's Java view.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/cpropertysheet.h>

namespace blockwright {

class CActivityDoc;

class BLOCKWRIGHTEDITOR_EXPORT CPrefPageGeneral : public CPropertyPage {
public:
    CPrefPageGeneral();
    explicit CPrefPageGeneral(CActivityDoc* pDoc);
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

protected:
    afx_msg void OnChange();
    DECLARE_MESSAGE_MAP()

private:
    CActivityDoc* m_pDoc = nullptr;
    bool m_bShowLeaf = false;
};

class BLOCKWRIGHTEDITOR_EXPORT CPrefPageEditor : public CPropertyPage {
public:
    CPrefPageEditor();
    explicit CPrefPageEditor(CActivityDoc* pDoc);
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

protected:
    afx_msg void OnChange();
    DECLARE_MESSAGE_MAP()

private:
    CActivityDoc* m_pDoc = nullptr;
};

class BLOCKWRIGHTEDITOR_EXPORT CPreferenceSheet : public CPropertySheet {
public:
    CPreferenceSheet(CActivityDoc* pDoc, UINT nIDCaption, CWnd* pParent = nullptr, UINT iSelectPage = 0);
    ~CPreferenceSheet() override;

    // Both run with Blockwright's resource library as the resource handle.
    INT_PTR DoModal() override;
    BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0) override;
    BOOL SetActivePage(int nPage);

    CPrefPageGeneral& GetGeneralPage() { return m_general; }
    CPrefPageEditor& GetEditorPage() { return m_editor; }

private:
    CPrefPageGeneral m_general;
    CPrefPageEditor m_editor;
};

} // namespace blockwright
