/*
 * Lists the map's breakpoints in one column and lets the person clear one, clear them all or jump
 * to one. Each row carries its attribute's raw pointer as item data and the handlers cast it back,
 * so an attribute must outlive its row. Breakpoints are changed through the debug controller, and
 * Go To closes the dialog with the chosen attribute left in m_pChosen.
 */
#include <mapwrightclassicapp/cdlgbreakpoints.h>

#include <mapwrightclassicapp/cdebugcontroller.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassictools/breakpointsandcompile.h>

#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <utilsprior/resourcedll.h>

#include <afx/ccmdtarget.h>
#include <afx/cdataexchange.h>

namespace mapwrightclassic {

namespace {

// The column: its caption's width (about 6 pixels a character) and room
// for a path.
constexpr int kCharWidth = 6;
constexpr int kColumnExtra = 395;

} // namespace

BEGIN_MESSAGE_MAP(CDlgBreakpoints, CDialog)
    ON_BN_CLICKED(IDC_BREAKPOINT_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_BREAKPOINT_REMOVE_ALL, OnRemoveAll)
    ON_BN_CLICKED(IDC_BREAKPOINT_GOTO, OnGoTo)
    ON_NOTIFY(NM_CLICK, IDC_BREAKPOINT_ROWS, OnListClick)
    ON_NOTIFY(NM_DBLCLK, IDC_BREAKPOINT_ROWS, OnListDoubleClick)
END_MESSAGE_MAP()

CDlgBreakpoints::CDlgBreakpoints(CNativeMapModel& model, CDebugController& debugger, CWnd* pParent)
    : CDialog(IDD_BREAKPOINTS, pParent),
      m_model(model),
      m_debugger(debugger)
{}

void CDlgBreakpoints::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BREAKPOINT_ROWS, m_list);
}

BOOL CDlgBreakpoints::OnInitDialog()
{
    CDialog::OnInitDialog();
    const CString caption = DllLoadString(IDS_BREAKPOINT_COLUMN);
    // A caption of 10 characters gives 10 * 6 + 395 = 455 pixels.
    m_list.InsertColumn(0, caption, LVCFMT_LEFT, caption.GetLength() * kCharWidth + kColumnExtra);
    Fill();
    return TRUE;
}

void CDlgBreakpoints::Fill()
{
    CWaitCursor wait;
    m_list.DeleteAllItems();
    int nRow = 0;
    for (CObjMapBODefAttr* pAttr : BreakpointAttributes(m_model)) {
        const int nAt = m_list.InsertItem(nRow++, pAttr->GetPath(false, false));
        m_list.SetItemData(nAt, reinterpret_cast<DWORD_PTR>(pAttr));
    }
    // The rows are new, so none is selected and Go To stays disabled until a click picks one.
    if (CWnd* pGoTo = GetDlgItem(IDC_BREAKPOINT_GOTO))
        pGoTo->EnableWindow(FALSE);
}

CObjMapBODefAttr* CDlgBreakpoints::Selected() const
{
    // GetNextItem gives -1 when no row is selected, which becomes a null pointer here.
    const int nRow = m_list.GetNextItem(-1, LVNI_SELECTED);
    return nRow >= 0 ? reinterpret_cast<CObjMapBODefAttr*>(m_list.GetItemData(nRow)) : nullptr;
}

// The attribute is read from the row before the row is deleted. The test of m_nBreakpoint keeps
// the toggle from being applied to an attribute whose breakpoint is already cleared.
void CDlgBreakpoints::OnRemove()
{
    const int nRow = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (nRow < 0)
        return;
    // Cleared on the server too: a run would otherwise go on halting at a
    // breakpoint the screen no longer shows.
    if (auto* pAttr = reinterpret_cast<CObjMapBODefAttr*>(m_list.GetItemData(nRow)); pAttr->m_nBreakpoint != 0)
        m_debugger.ToggleBreakpoint(m_model, *pAttr);
    m_list.DeleteItem(nRow);
    if (CWnd* pGoTo = GetDlgItem(IDC_BREAKPOINT_GOTO))
        pGoTo->EnableWindow(m_list.GetNextItem(-1, LVNI_SELECTED) >= 0);
}

void CDlgBreakpoints::OnRemoveAll()
{
    // Refilling from the model, rather than just emptying the list, shows what the model really
    // holds after the call.
    m_debugger.ClearAllBreakpoints(m_model);
    Fill();
}

void CDlgBreakpoints::OnGoTo()
{
    CObjMapBODefAttr* pAttr = Selected();
    if (pAttr == nullptr)
        return;
    m_pChosen = pAttr;
    m_debugger.ShowRow(*pAttr);
    EndDialog(IDOK);
}

void CDlgBreakpoints::OnListClick(NMHDR*, LRESULT* pResult)
{
    if (CWnd* pGoTo = GetDlgItem(IDC_BREAKPOINT_GOTO))
        pGoTo->EnableWindow(Selected() != nullptr);
    *pResult = 0;
}

// A double-click that leaves no row selected does nothing more, as OnGoTo returns on a null
// selection.
void CDlgBreakpoints::OnListDoubleClick(NMHDR* pNotify, LRESULT* pResult)
{
    OnListClick(pNotify, pResult);
    OnGoTo();
}

} // namespace mapwrightclassic
