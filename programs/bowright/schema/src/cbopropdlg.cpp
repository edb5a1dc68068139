/*
 * Runs a dialog that lists the properties of m_pProps in a grid and writes the edited values back
 * on OK. The caller sets m_pProps, m_strName and m_strMessage first, because OnInitDialog reads
 * them while it fills the window. It also builds the rules in m_sizing, which OnSize and
 * OnGetMinMaxInfo apply from then on. OnOK moves the cell values into the array before checking
 * it, so the check sees what the user has just entered.
 */
#include <bowrightschema/cbopropdlg.h>

#include "schema_p.h"

#include <bowrightschemares.h>

#include <srvlink2/agentproperty.h>

#include <utils/controlsizingdefinition.h>

#include <afx/cdataexchange.h>
#include <afx/crect.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <QWidget>

#include <memory>

namespace bowright {

namespace {
// Scale, then keep, then follow: the order every rule of the dialog uses.
constexpr UINT kStepOrder = 0x421;
} // namespace

BEGIN_MESSAGE_MAP(CBOPropDlg, CDialog)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CBOPropDlg::CBOPropDlg(CWnd* pParent) : CDialog(IDD_BOPROPERTIES, pParent, ResHandle<kSchemaResources>) {}

CBOPropDlg::~CBOPropDlg() = default;

void CBOPropDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BOPROP_MESSAGE, m_strMessage);
}

BOOL CBOPropDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A name of blanks counts as none and leaves the caption alone; " Disk " is appended as " -
    // Disk".
    m_strName.Trim();
    if (!m_strName.IsEmpty()) {
        CString caption;
        GetWindowText(caption);
        SetWindowText(caption + " - " + m_strName);
    }
    // The order matters: SetupGrid measures the attached window for its column widths, and
    // ShowProperties returns 2 without filling anything if the four columns are not there yet.
    m_grid.SubclassDlgItem(IDC_PROPGRID, this);
    m_grid.SetupGrid();
    m_grid.ShowProperties(m_pProps, 0);

    CRect window;
    GetWindowRect(&window);
    const UINT both = SIZING_PROJECT_HORZ | SIZING_PROJECT_VERT;
    if (CWnd* message = GetDlgItem(IDC_BOPROP_MESSAGE))
        m_sizing.Add(new CControlSizingDefinition(message, 0, both, 0, false, kStepOrder));
    m_sizing.Add(new CControlSizingDefinition(&m_grid, 0, both, 0, false, kStepOrder));
    if (CWnd* ok = GetDlgItem(IDOK))
        m_sizing.Add(
            new CControlSizingDefinition(ok, SIZING_FOLLOW_RIGHT | SIZING_FOLLOW_BOTTOM, 0, 0, false, kStepOrder));
    // The client size the rules start from (the window's frame may come
    // only when it is shown).
    CRect client;
    GetClientRect(&client);
    m_sizing.SetContainerInitialSize(client.Width(), client.Height());
    for (INT_PTR i = 0; i < m_sizing.GetSize(); ++i)
        m_sizing[i]->ContainerWasInitialized();
    m_sizing.SetMinDimensions(static_cast<UINT>(window.Width()), static_cast<UINT>(window.Height()));
    // The window layer asks no WM_GETMINMAXINFO: the window itself keeps
    // the minimum.
    if (QWidget* widget = GetWidget())
        widget->setMinimumSize(window.Width(), window.Height());
    return TRUE;
}

void CBOPropDlg::OnOK()
{
    if (m_pProps != nullptr) {
        m_grid.CollectValues(m_pProps);
        // The returned array belongs to this method. If values are missing the dialog stays open,
        // but m_pProps already holds the collected values.
        const std::unique_ptr<CStringArray> missing(m_pProps->GetIncompleteProperties());
        if (missing != nullptr && missing->GetSize() > 0) {
            MessageBox(SchemaString(IDS_REQUIRED_VALUES_MISSING), SchemaString(IDS_MISSING_VALUES_CAPTION),
                       MB_OK | MB_ICONERROR);
            return;
        }
    }
    CDialog::OnOK();
}

void CBOPropDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // A size message can come before OnInitDialog has added the rules; there is nothing to lay out
    // then.
    if (m_sizing.GetSize() > 0) {
        m_sizing.ResizeTo(cx, cy);
        Invalidate();
    }
}

void CBOPropDlg::OnGetMinMaxInfo(MINMAXINFO* pInfo)
{
    m_sizing.ApplyMinDimensions(pInfo);
}

} // namespace bowright
