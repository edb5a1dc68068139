// CPPCustomSheet: the options dialog, a modal property sheet with the
// General, Diagram and Colors pages (caption string 33603); each page's help
// page is the sheet's while the page is active.
#pragma once

#include <flowwrightoptions/flowwrightoptions_export.h>

#include <flowwrightoptions/cppcustompages.h>

#include <afx/cpropertysheet.h>

namespace flowwright {

class FLOWWRIGHTOPTIONS_EXPORT CPPCustomSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CPPCustomSheet)
public:
    explicit CPPCustomSheet(CWnd* pParentWnd = nullptr);
    ~CPPCustomSheet() override;

    CPPCustomGeneral& GetGeneralPage() { return m_general; }
    CPPCustomDiagram& GetDiagramPage() { return m_diagram; }
    CPPCustomColors& GetColorsPage() { return m_colors; }

private:
    CPPCustomGeneral m_general;
    CPPCustomDiagram m_diagram;
    CPPCustomColors m_colors;
};

} // namespace flowwright
