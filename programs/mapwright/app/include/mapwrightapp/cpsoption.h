// CPSOption: the options sheet: the general, validation and key map pages
// over the application object's preferences. Pages load from the
// preferences when shown and store into them when applied (Apply or OK).
#pragma once

#include <mapwrightapp/mapwrightapp_export.h>

#include <afx/ccombobox.h>
#include <afx/cpropertysheet.h>

namespace mapwright {

class MAPWRIGHTAPP_EXPORT CPPOptionGeneral : public CPropertyPage {
public:
    CPPOptionGeneral();
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class MAPWRIGHTAPP_EXPORT CPPOptValidation : public CPropertyPage {
public:
    CPPOptValidation();
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class MAPWRIGHTAPP_EXPORT CPPOptKeyMap : public CPropertyPage {
public:
    // The values the key lists offer, in their order.
    static constexpr DWORD kKeyValues[7] = {0, 32, 8, 40, 36, 12, 44};

    CPPOptKeyMap();
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void SelectValue(CComboBox& list, DWORD dwValue);

    CComboBox m_splitList;
    CComboBox m_customList;
    CComboBox m_copyList;
};

class MAPWRIGHTAPP_EXPORT CPSOption : public CPropertySheet {
public:
    CPSOption(UINT nCaption, CWnd* pParent);

    CPPOptionGeneral m_general;
    CPPOptValidation m_validation;
    CPPOptKeyMap m_keyMap;
};

} // namespace mapwright
