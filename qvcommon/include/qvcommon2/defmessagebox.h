// The suite's own message box: answers that apply to all remaining objects
// (yes to all, no to all) and an optional check box that records a default
// choice. Built at run time on an empty dialog template: it measures its
// text, check box and buttons, sizes and centres itself and creates its
// controls. DMessageBox wraps it in one call; TimedMessageBox is a plain
// message box that closes itself after a time.
#pragma once

#include <afx/cbutton.h>
#include <afx/cdialog.h>
#include <afx/cgdiobject.h>
#include <afx/cstatic.h>
#include <qvcommon2/qvcommon2_export.h>

#include <array>

// The options word: bits 0-3 the button set (0 to 12), 4-7 the icon (as the
// MB_ICON* flags), 8-11 the position of the default button in the set.
class QVCOMMON2_EXPORT CDefMessageBox : public CDialog {
public:
    enum {
#if SUITE_EARLIER_GENERATION
        // The earlier message box knows the first fifteen labels and nine sets.
        kLabelCount = 15,
        kButtonSetCount = 9,
#else
        kLabelCount = 18,
        kButtonSetCount = 13,
#endif
        kFirstButtonId = 1024, // a button's control id is this plus its label index
        kTextId = 2025,
        kCheckId = 2026,
        kIconId = 2027,
    };

    explicit CDefMessageBox(CWnd* pParent = nullptr);
    ~CDefMessageBox() override;

    void SetText(const char* pszText)
    {
        m_pszText = pszText;
    }
    void SetCaption(const char* pszCaption)
    {
        m_pszCaption = pszCaption;
    }
    // An empty or null text means no check box.
    void SetDefText(const char* pszDefText)
    {
        m_pszDefText = pszDefText;
    }
    void SetOptions(unsigned nOptions);

    // Runs under the library's resources; the dialog's result is the check state.
    INT_PTR DoModal() override;
    // The pressed button's label index (IDOK... for 1 to 7), 0 when none was pressed.
    int GetOption() const
    {
        return m_nOption;
    }
    // The check box's state (1 ticked), 0 without a check box.
    int GetDefault() const
    {
        return m_nDefault;
    }

    // The label indexes of a button set, left to right (an empty set for
    // numbers outside the table).
    static std::array<int, 5> GetButtonSet(int nSet, int& nCount);

protected:
    virtual void Initialize();
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;
    afx_msg void OnBtClicked(UINT nID);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CStatic m_staticText;
    CButton m_checkDefault;
    CFont m_font;
    int m_nOption = 0;
    const char* m_pszText = nullptr;
    const char* m_pszCaption = nullptr;
    const char* m_pszDefText = nullptr;
    int m_nDefault = 0;
    bool m_bCanCancel = true;
    int m_pButtonCounts[kButtonSetCount] = {};
    CString m_strLongestLabel;
    CStatic m_staticIcon;
    CButton* m_pButtons[kLabelCount] = {};
    int m_nButtonSet = 0;
    int m_nIcon = 0;
    int m_nDefButton = 0;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    int m_nSmallCaptionHeight = 0;
    int m_nFrameWidth = 0;
    int m_nSmallIconWidth = 0;
    int m_nButtonWidth = 0;

private:
    bool HasDefText() const
    {
        return m_pszDefText != nullptr && *m_pszDefText != '\0';
    }
};

// Plain exports; the earlier generation has them in its namespace, so that
// both generations can be loaded together.
#if !SUITE_EARLIER_GENERATION
extern "C" {
#endif
// Asks with a CDefMessageBox without parent; stores the check state through
// pnDefault (when not null) and returns the pressed button's label index.
QVCOMMON2_EXPORT int DMessageBox(const char* pszText, const char* pszDefText, const char* pszCaption, int* pnDefault,
                                 unsigned nOptions);

// A message box that closes itself after nMilliseconds: 0 when the time ran
// out, else the button's answer (IDOK...). Runs on the user-interface thread.
#if !SUITE_EARLIER_GENERATION
QVCOMMON2_EXPORT int TimedMessageBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT nType,
                                     UINT nMilliseconds);
#endif
#if !SUITE_EARLIER_GENERATION
}
#endif
