/*
 * Keeps the colour well shut while the check box kInertCheckId is checked on a parent page whose
 * runtime class name is kColorsPageClass; otherwise the base class opens it.
 */
#include <flowwrightdiagram/secwellbuttoncustom.h>

#include <afx/cobject.h>
#include <afx/winstyles.h>

#include <cstring>

namespace flowwright {

SECWellButtonCustom::SECWellButtonCustom() = default;

SECWellButtonCustom::~SECWellButtonCustom() = default;

BOOL SECWellButtonCustom::OpenColorWell()
{
    CWnd* pParent = GetParent();
    const CRuntimeClass* pClass = pParent != nullptr ? pParent->GetRuntimeClass() : nullptr;
    if (pClass != nullptr && pClass->m_lpszClassName != nullptr &&
        std::strcmp(pClass->m_lpszClassName, kColorsPageClass) == 0) {
        const UINT nState = pParent->IsDlgButtonChecked(kInertCheckId);
        // The result is nonzero although no well opens, so a caller cannot take it as proof of an
        // open well.
        if (nState == BST_CHECKED)
            return static_cast<BOOL>(nState);
    }
    return SECWellButton::OpenColorWell();
}

} // namespace flowwright
