/*
 * Builds the property sheet that holds one page for each position, together with the neutral base
 * behaviour its pages inherit. The constructor walks the positions in order, takes a page from a
 * registered factory or else from the built-in switch, and adds it to the sheet while m_pages
 * keeps ownership. A position is therefore also the index in m_pages and in the sheet, and the
 * lookups rely on that. The factories are shared by all sheets, so a factory has to be set before
 * the sheet that should use it is constructed.
 */
#include <flowwrightprops/ccomppropsheet.h>

#include <flowwrightprops/ccomppropbopages.h>
#include <flowwrightprops/ccomppropaction.h>
#include <flowwrightprops/ccomppropdecision.h>
#include <flowwrightprops/ccomppropiterator.h>
#include <flowwrightprops/ccomppropservicecall.h>
#include <flowwrightprops/ccomppropsimple.h>

#include "props_p.h"

#include <afx/cwnd.h>

#include <utility>

namespace flowwright {
namespace {

// A function-local static is built on first use, so a factory can be registered even during static
// initialisation. An entry that was not set tests false.
std::array<CCompPropSheet::PageFactory, kCompPageCount>& Factories()
{
    static std::array<CCompPropSheet::PageFactory, kCompPageCount> factories;
    return factories;
}

// The page a position has in this library; a position whose page is not
// here holds a blank page standing for it.
std::unique_ptr<CCompPropPage> MakeBuiltInPage(int nPosition)
{
    switch (nPosition) {
    case kPageAction: return std::make_unique<CCompPropPageAction>();
    case kPageDecision: return std::make_unique<CCompPropPageDecision>();
    case kPageServiceCall: return std::make_unique<CCompPropPageServiceCall>();
    case kPageIterator: return std::make_unique<CCompPropPageIterator>();
    case kPageSplit: return std::make_unique<CCompPropPageSplit>();
    case kPageJoin: return std::make_unique<CCompPropPageJoin>();
    case kPageStart: return std::make_unique<CCompPropPageStart>();
    case kPageLinkTransition: return std::make_unique<CCompPropPageLinkTransition>();
    default: return std::make_unique<CCompPropPageBlank>(nPosition);
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CCompPropPage, CPropertyPage)

CCompPropPage::CCompPropPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {}

CCompPropPage::~CCompPropPage() = default;

void CCompPropPage::LoadComponent(bool /*bReadOnly*/, IZTComponent* /*pComponent*/) {}

// The result tells whether the page differs from the component; false here means a page without
// settings never counts as changed.
bool CCompPropPage::SaveComponent(IZTComponent* /*pComponent*/, bool /*bApply*/)
{
    return false;
}

bool CCompPropPage::ValidatePage()
{
    return true;
}

CWnd* CCompPropPage::GetSearchControl(int /*nField*/)
{
    return nullptr;
}

void CCompPropPage::SetLabelEdit(CEdit* /*pEdit*/) {}

CCompPropSheet::CCompPropSheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CComponentSheet(pszCaption, pParentWnd, iSelectPage)
{
    for (int nPosition = 0; nPosition < kCompPageCount; ++nPosition) {
        const PageFactory& factory = Factories()[static_cast<size_t>(nPosition)];
        // A factory that returns null is treated like an absent one, so no position stays without
        // a page.
        std::unique_ptr<CCompPropPage> pPage = factory ? factory() : nullptr;
        if (pPage == nullptr)
            pPage = MakeBuiltInPage(nPosition);
        AddPage(pPage.get());
        // The move comes last because it empties pPage, which AddPage still needs.
        m_pages[static_cast<size_t>(nPosition)] = std::move(pPage);
    }
}

CCompPropSheet::~CCompPropSheet()
{
    // The pages' windows go before the pages themselves.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

// Returns the factory that was set before, so a caller can put it back later. Setting an empty one
// brings the built-in page back for sheets constructed afterwards.
CCompPropSheet::PageFactory CCompPropSheet::SetPageFactory(int nPosition, PageFactory factory)
{
    if (nPosition < 0 || nPosition >= kCompPageCount)
        return {};
    return std::exchange(Factories()[static_cast<size_t>(nPosition)], std::move(factory));
}

CCompPropPage* CCompPropSheet::GetCompPage(int nPosition) const
{
    if (nPosition < 0 || nPosition >= kCompPageCount)
        return nullptr;
    return m_pages[static_cast<size_t>(nPosition)].get();
}

CCompPropPage* CCompPropSheet::GetActiveCompPage() const
{
    // An active index outside the range, such as -1, ends in the range check of GetCompPage and
    // gives null.
    return GetCompPage(GetActiveIndex());
}

bool CCompPropSheet::ActivatePage(int nPosition)
{
    // A named local lives until the base call has returned; a temporary would be gone before it.
    const CPropsResources resources;
    return CComponentSheet::ActivatePage(nPosition);
}

BOOL CCompPropSheet::OnInitDialog()
{
    const CPropsResources resources;
    return CComponentSheet::OnInitDialog();
}

} // namespace flowwright
