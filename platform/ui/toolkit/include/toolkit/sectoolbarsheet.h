// The toolbar customisation sheet: SECToolBarSheet, a modal property sheet
// of two pages bound to a frame's toolbar manager. SECToolBarsPage lists the
// manager's toolbars, each with a check box that shows or hides it at once
// (Cancel puts them back as they were). SECToolBarCmdPage lists groups of
// buttons: a button group shows its commands with their toolbar pictures
// and texts (the tip line of each command's string), the menu group the
// frame's menus. The pages build their own controls; their texts come from
// the resources in force (the sheet's caption is string
// SEC_IDS_TOOLBAR_SHEET, the commands page's caption the string its
// creator names).
#pragma once

#include <afx/cpropertysheet.h>
#include <afx/cstring.h>

#include <memory>
#include <vector>

class SECToolBarManager;

// The sheet's caption string, and the commands page's template number.
#define SEC_IDS_TOOLBAR_SHEET 20538
#define SEC_IDD_TOOLBAR_CMDPAGE 20509

// Control ids of the pages.
#define SEC_IDC_TOOLBAR_FIRST 0x5100 // the first toolbar's check box; one id a toolbar
#define SEC_IDC_CMD_GROUPS 0x5180    // the list of groups
#define SEC_IDC_CMD_BUTTONS 0x5181   // the selected group's buttons or menus

class PLATFORMUI_EXPORT SECToolBarsPage : public CPropertyPage {
    DECLARE_DYNAMIC(SECToolBarsPage)
public:
    SECToolBarsPage();
    ~SECToolBarsPage() override;

    void SetManager(SECToolBarManager* pManager) { m_pManager = pManager; }
    SECToolBarManager* GetManager() const { return m_pManager; }

    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;
    BOOL OnInitDialog() override;
    void OnReset() override;

protected:
    afx_msg void OnToolBarCheck(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    SECToolBarManager* m_pManager = nullptr;
    std::vector<UINT> m_barIds;       // the toolbars, in the order of their check boxes
    std::vector<bool> m_shownAtStart; // each toolbar's visibility when the page opened
};

class PLATFORMUI_EXPORT SECToolBarCmdPage : public CPropertyPage {
    DECLARE_DYNAMIC(SECToolBarCmdPage)
public:
    explicit SECToolBarCmdPage(UINT nIDTemplate = SEC_IDD_TOOLBAR_CMDPAGE, UINT nIDCaption = 0);
    ~SECToolBarCmdPage() override;

    void SetManager(SECToolBarManager* pManager) { m_pManager = pManager; }
    SECToolBarManager* GetManager() const { return m_pManager; }
    // A group of buttons titled lpszTitle: the commands lpBtnIds (separators,
    // id 0, left out).
    void DefineBtnGroup(LPCTSTR lpszTitle, int nBtnCount, const UINT* lpBtnIds);
    // The group of the frame's menus, titled lpszTitle.
    void DefineMenuGroup(LPCTSTR lpszTitle);

    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    // Shows group nGroup's buttons (or menus) in the buttons list.
    BOOL SelectGroup(int nGroup);

    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;
    BOOL OnInitDialog() override;

protected:
    afx_msg void OnGroupChanged();
    DECLARE_MESSAGE_MAP()

private:
    struct Group;
    struct Pictures;
    SECToolBarManager* m_pManager = nullptr;
    std::vector<std::unique_ptr<Group>> m_groups;
    std::unique_ptr<Pictures> m_pPictures;
};

class PLATFORMUI_EXPORT SECToolBarSheet : public CPropertySheet {
    DECLARE_DYNAMIC(SECToolBarSheet)
public:
    // Caption: string nIDCaption (when the resources have none, "Customize").
    explicit SECToolBarSheet(UINT nIDCaption = SEC_IDS_TOOLBAR_SHEET, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~SECToolBarSheet() override;
};
