// The keeper of the modeless wizards: a hidden window of this library that
// is each wizard's owner, told when a wizard has closed, which then destroys it.
#include <bowrightwizard/discoverywizard.h>

#include <bowrightwizard/cgeneratewizard.h>

#include "wizard_p.h"

#include <afx/cwnd.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace bowright {

namespace {

class CWizardKeeper : public CWnd {
public:
    std::vector<std::unique_ptr<CGenerateWizard>> m_wizards;

protected:
    // The pointer in lParam is only compared until it is found in the list, so a repeated message
    // for a wizard that is already gone returns without touching it.
    afx_msg LRESULT OnCloseWizard(WPARAM, LPARAM lParam)
    {
        auto* pSheet = reinterpret_cast<CGenerateWizard*>(lParam);
        const auto found =
            std::find_if(m_wizards.begin(), m_wizards.end(), [pSheet](const auto& p) { return p.get() == pSheet; });
        if (found == m_wizards.end())
            return 0;
        // Taken out of the list before the window is destroyed: anything running during
        // DestroyWindow no longer finds the wizard, while the object itself lives until this
        // handler returns.
        std::unique_ptr<CGenerateWizard> pDone = std::move(*found);
        m_wizards.erase(found);
        if (pDone->GetSafeHwnd() != nullptr)
            pDone->DestroyWindow();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWizardKeeper, CWnd)
    ON_MESSAGE(WM_BR_CLOSEWIZARD, OnCloseWizard)
END_MESSAGE_MAP()

std::function<void(const CString&)>& ImportedIntoProject()
{
    static std::function<void(const CString&)> imported;
    return imported;
}

// Created on first use and never deleted, so it does not depend on the order in which statics are
// destroyed at exit.
CWizardKeeper& Keeper()
{
    static CWizardKeeper* keeper = [] {
        auto* p = new CWizardKeeper;
        p->CreateEx(0, nullptr, "BowrightWizards", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        return p;
    }();
    return *keeper;
}

} // namespace

CGenerateWizard* OpenDiscoveryWizard(CWnd* pMainWnd)
{
    CWizardKeeper& keeper = Keeper();
    auto pWizard = std::make_unique<CGenerateWizard>("", &keeper);
    // On failure the unique_ptr deletes the wizard, and the keeper never lists it.
    if (!pWizard->Create(pMainWnd))
        return nullptr;
    keeper.m_wizards.push_back(std::move(pWizard));
    // The keeper remains the owner; the returned pointer is valid until the wizard's close message
    // is handled.
    return keeper.m_wizards.back().get();
}

void SetImportedIntoProject(std::function<void(const CString&)> imported)
{
    ImportedIntoProject() = std::move(imported);
}

void TellImportedIntoProject(const CString& strProject)
{
    // Calling an empty std::function would throw, so without a receiver the news is dropped.
    if (ImportedIntoProject())
        ImportedIntoProject()(strProject);
}

// A snapshot of plain pointers: a wizard closed afterwards leaves a dangling entry in it.
std::vector<CGenerateWizard*> OpenDiscoveryWizards()
{
    std::vector<CGenerateWizard*> wizards;
    for (const auto& p : Keeper().m_wizards)
        wizards.push_back(p.get());
    return wizards;
}

} // namespace bowright
