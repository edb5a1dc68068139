// CPagesView: the base of this library's connector pages. Their forms are
// resources of the pages' resource library, which is the current one while
// a page is made. A page that counts as shown from its first activation on
// marks itself with NoteActivation.
#pragma once

#include <connwrightpages/connwrightpages_export.h>

#include <connwrightdoc/cconnwrightview.h>

#include <initializer_list>

namespace connwright {

class CONNWRIGHTPAGES_EXPORT CPagesView : public CConnwrightView {
    DECLARE_DYNAMIC(CPagesView)
public:
    ~CPagesView() override;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = nullptr) override;

    // Cleared by the first activation (NoteActivation).
    bool m_bFirstActivation = true;

protected:
    explicit CPagesView(UINT nIDTemplate);

    // On the first activation the page becomes one that is saved
    // (m_bInitialised).
    void NoteActivation(BOOL bActivate);
    // Enables or disables the fields together, only when the form holds
    // every one of them.
    void EnableFields(std::initializer_list<int> ids, bool bEnable);
};

} // namespace connwright
