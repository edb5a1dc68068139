/*
 * Builds the options property sheet: the order of the AddPage calls gives General index 0, Diagram
 * 1 and Colors 2, which SetActivePage relies on.
 */
#include <flowwrightoptions/cppcustomsheet.h>

#include "flowwrightoptionsres.h"
#include "options_p.h"

namespace flowwright {

IMPLEMENT_DYNAMIC(CPPCustomSheet, CPropertySheet)

CPPCustomSheet::CPPCustomSheet(CWnd* pParentWnd)
    : CPropertySheet(OptionsString(IDS_OPTIONS_CAPTION).GetString(), pParentWnd)
{
    AddPage(&m_general);
    AddPage(&m_diagram);
    AddPage(&m_colors);
}

CPPCustomSheet::~CPPCustomSheet() = default;

} // namespace flowwright
