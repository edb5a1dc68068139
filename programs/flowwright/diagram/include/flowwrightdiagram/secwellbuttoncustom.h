// SECWellButtonCustom: the colour button of the colour settings pages, a
// colour-well button with a stored value. On the colours page
// (CPPCustomColors, known by its class name) the well stays shut while the
// page's check box 1098 is checked: the buttons are inert then.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <toolkit/secwellbutton.h>

namespace flowwright {

class FLOWWRIGHTDIAGRAM_EXPORT SECWellButtonCustom : public SECWellButton {
public:
    // The colours page's check box that makes its colour buttons inert.
    static constexpr int kInertCheckId = 1098;
    // The class name of the colours page.
    static constexpr const char* kColorsPageClass = "CPPCustomColors";

    SECWellButtonCustom();
    ~SECWellButtonCustom() override;

    virtual void SetValue(DWORD dwValue) { m_dwValue = dwValue; }
    virtual DWORD GetValue() const { return m_dwValue; }

    // Answers with the check box's state, the well shut, on a colours page
    // whose box 1098 is checked; otherwise the well opens.
    BOOL OpenColorWell() override;

private:
    DWORD m_dwValue = 0;
};

} // namespace flowwright
