// CCompPropSheet: the sheet of the node-property dialog that shows the
// settings of the selected symbol or link, one page per kind, without
// visible tabs (its holder picks the page). CCompPropPage: what every page
// of it offers: the component loaded into the page, and the page compared
// with the component and, when asked, written into it.
#pragma once

#include <flowwrightprops/flowwrightprops_export.h>

#include <suitecomponentdata/ccomponentsheet.h>

#include <afx/cpropertysheet.h>

#include <array>
#include <functional>
#include <memory>

class CEdit;

namespace flowwright {

class IZTComponent;

// The page positions of the sheet.
enum ECompPage : int {
    kPageBlank = 0,
    kPageStart = 1,
    kPageAction = 2,
    kPageServiceCall = 3,
    kPageIterator = 4,
    kPageDecision = 5,
    kPageSplit = 6,
    kPageJoin = 7,
    kPageLinkTransition = 8,
    kCompPageCount = 9
};

class FLOWWRIGHTPROPS_EXPORT CCompPropPage : public CPropertyPage {
    DECLARE_DYNAMIC(CCompPropPage)
public:
    explicit CCompPropPage(UINT nIDTemplate);
    ~CCompPropPage() override;

    // The position the page stands for.
    virtual int GetPagePosition() const = 0;
    // Fills the page from the component (null: empties it); read only
    // when the diagram cannot be edited. A page casts the component to
    // its own kind and treats another kind as none.
    virtual void LoadComponent(bool bReadOnly, IZTComponent* pComponent);
    // True when the page differs from the component; with bApply the
    // differences are written into it. A null component gives false.
    virtual bool SaveComponent(IZTComponent* pComponent, bool bApply);
    // The page's own check before its changes are stored; true by default.
    virtual bool ValidatePage();
    // The control that shows search field nField (past the label and the
    // description), or null.
    virtual CWnd* GetSearchControl(int nField);
    // A page that edits the label itself is given the dialog's label edit.
    virtual void SetLabelEdit(CEdit* pEdit);
};

class FLOWWRIGHTPROPS_EXPORT CCompPropSheet : public suite::CComponentSheet {
public:
    // Makes the page of one position; the sheet owns what it gives.
    using PageFactory = std::function<std::unique_ptr<CCompPropPage>()>;

    // The sheet with its nine pages in position order; a position without
    // a page of its own holds a blank page.
    CCompPropSheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage);
    ~CCompPropSheet() override;

    // The page factory of a position (an empty one: the built-in page),
    // for the sheets made after the call; gives the former one back.
    static PageFactory SetPageFactory(int nPosition, PageFactory factory);

    // The page at a position.
    CCompPropPage* GetCompPage(int nPosition) const;
    CCompPropPage* GetActiveCompPage() const;
    // The sheet's page at the position in front (its template from the
    // library's resources); false for a position out of range.
    bool ActivatePage(int nPosition);

    // The pages' windows made from the library's resources.
    BOOL OnInitDialog() override;

private:
    std::array<std::unique_ptr<CCompPropPage>, kCompPageCount> m_pages;
};

} // namespace flowwright
