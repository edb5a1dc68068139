// CTmplPropPageGeneral: the general settings of the template on the
// template definition sheet: its name (shown only), description (at most
// 255 bytes in UTF-8, cut on a character boundary as it is typed), the
// minimum transaction level, the Java package and the long-lived switch.
// It reads and writes the host's template document.
#pragma once

#include <flowwrightsheet/flowwrightsheet_export.h>

#include <afx/cpropertysheet.h>
#include <afx/cstring.h>

namespace flowwright {

class ITmplPropSheet;

class FLOWWRIGHTSHEET_EXPORT CTmplPropPageGeneral : public CPropertyPage {
public:
    // The description's limit in UTF-8 bytes.
    static constexpr int kDescriptionBytes = 255;
    static constexpr DWORD kHelpContext = 60037;

    CTmplPropPageGeneral();
    ~CTmplPropPageGeneral() override;

    void SetSheet(ITmplPropSheet* pSheet) { m_pSheet = pSheet; }
    // Load (bSave false) or validate and write (true: a quote in the
    // description refuses with message 33493, a package that is not a valid
    // name with 33647). False on a refusal, nothing written.
    bool TransferData(bool bSave);

    // The text's first 255 UTF-8 bytes, ending on a character boundary.
    static CString CutDescription(const CString& strDescription);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    afx_msg void OnDescriptionChanged();
    afx_msg void OnChanged();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void ControlsToMembers();
    void MembersToControls();
    void MarkModified();

    ITmplPropSheet* m_pSheet = nullptr;
    CString m_strName;
    CString m_strDescription;
    CString m_strLevel;
    CString m_strPackage;
    bool m_bLongLived = false;
    // The description edit's character limit.
    int m_nDescriptionLimit = kDescriptionBytes;
    bool m_bUpdating = false;
};

} // namespace flowwright
