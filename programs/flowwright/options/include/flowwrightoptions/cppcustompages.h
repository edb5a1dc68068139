// The pages of the options sheet: CPPCustomGeneral (window layout, the XML
// switches, the Java editor's hidden sections and section colours),
// CPPCustomDiagram (ports, start node, in-place editing) and
// CPPCustomColors (the diagram colours, black and white, the link line
// styles). Each reads the settings when it opens and, on Apply, writes what
// changed and has the open windows follow (optionnotices.h).
// CLineStyleCombo: the combo box choosing a link's line style.
#pragma once

#include <flowwrightoptions/flowwrightoptions_export.h>

#include <flowwrightdiagram/secwellbuttoncustom.h>

#include <afx/ccombobox.h>
#include <afx/cpropertysheet.h>

#include <memory>
#include <vector>

namespace flowwright {

// Five items, index 0 to 4, each showing a line of width 1 in the pen style
// of its index (solid, dashed, dotted, dash-dot, dash-dot-dot).
class FLOWWRIGHTOPTIONS_EXPORT CLineStyleCombo : public CComboBox {
public:
    static constexpr int kStyleCount = 5;

    // Makes the parent's combo box nID this control and lists the styles.
    BOOL Attach(UINT nID, CWnd* pParent);
    // Lists the five styles (what Attach does after subclassing).
    void ListStyles();
    // Selects the style; style 0 with a width above 1 stands for index
    // width + 3, which is not listed, so nothing is selected then.
    void SetStyle(int nStyle, int nWidth = 1);
    // The selected style (an index from 5 up: style 0, width index - 3);
    // -1 when nothing is selected.
    int GetStyle() const;
    int GetWidth() const;

private:
    int m_nWidth = 1;
};

// What a page keeps of one colour well: the kind of colour (1 line, 2 fill,
// 0 other), the button, its control id, the colour index and the current,
// default and black-and-white colours.
struct CColorItem {
    int nType = 0;
    std::unique_ptr<SECWellButtonCustom> pButton;
    int nId = 0;
    int nIndex = 0;
    DWORD current = 0;
    DWORD defaults = 0;
    DWORD blackAndWhite = 0;
};

class FLOWWRIGHTOPTIONS_EXPORT CPPCustomGeneral : public CPropertyPage {
    DECLARE_DYNAMIC(CPPCustomGeneral)
public:
    static constexpr DWORD kHelpContext = 60021;

    CPPCustomGeneral();
    ~CPPCustomGeneral() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

    std::vector<CColorItem>& GetColorItems() { return m_items; }

protected:
    afx_msg void OnChanged();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    std::vector<CColorItem> m_items;
};

class FLOWWRIGHTOPTIONS_EXPORT CPPCustomDiagram : public CPropertyPage {
    DECLARE_DYNAMIC(CPPCustomDiagram)
public:
    static constexpr DWORD kHelpContext = 60022;

    CPPCustomDiagram();
    ~CPPCustomDiagram() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

protected:
    afx_msg void OnChanged();
    DECLARE_MESSAGE_MAP()
};

class FLOWWRIGHTOPTIONS_EXPORT CPPCustomColors : public CPropertyPage {
    DECLARE_DYNAMIC(CPPCustomColors)
public:
    static constexpr DWORD kHelpContext = 60034;

    CPPCustomColors();
    ~CPPCustomColors() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

    std::vector<CColorItem>& GetColorItems() { return m_items; }
    // The well of the control id (null when the page has none).
    SECWellButtonCustom* GetWell(int nId);

protected:
    afx_msg void OnChanged();
    afx_msg void OnBlackAndWhite();
    afx_msg void OnRestoreDefaults();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    // The wells show the colours of one set (current, default or black and white).
    void ShowColors(int nWhich);
    // The wells' colours become the items' current colours.
    void TakeWellColors();

    std::vector<CColorItem> m_items;
    CLineStyleCombo m_transitionStyle;
    CLineStyleCombo m_serviceStyle;
};

} // namespace flowwright
