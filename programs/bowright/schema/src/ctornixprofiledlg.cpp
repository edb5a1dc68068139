/*
 * Holds the table of the message broker's export properties and runs the dialog that edits them
 * and stores them as named profiles. The table feeds the defaults, the length limits and, through
 * the program-wide array, a dialog that is given no properties of its own. While the dialog is
 * open, values move from the grid into a working copy, and from there into a profile on Save or
 * into the caller's array on OK. Changes to the profile book stay in memory, marked by m_bChanged,
 * until OK writes them.
 */
#include <bowrightschema/ctornixprofiledlg.h>

#include "schema_p.h"

#include <bowrightschemares.h>

#include <srvlink2/agentproperty.h>

#include <afx/msgbox.h>

#include <gridkit/cgridrange.h>

#include <memory>

namespace bowright {

namespace {

// One row of the table below. Null entries in valid are skipped, so an empty list means that no
// fixed values are offered. limit is the greatest length of the value in characters.
struct BrokerProperty {
    const char* name;
    const char* defaultValue;
    bool required;
    bool hidden;
    bool multiple;
    const char* valid[2];
    int limit;
};

// The position counts: entry i is shown in grid row i + 1 and takes its limit by the same index.
// WriteParams and LimitValueCells use the number 14 as well, so a new entry means changing them
// too.
const BrokerProperty kBrokerProperties[14] = {
    {"WVT_DB", "", true, false, false, {}, 127},
    {"DB_User", "", true, false, false, {}, 63},
    {"DB_PW", "", false, true, false, {}, 63},
    {"xsiPrefix", "xsi", false, false, false, {}, 31},
    {"FilePath", "", false, false, false, {}, 511},
    {"DefNameSpace", "", false, false, false, {}, 127},
    {"NoNameSpaceLoc", "", false, false, false, {}, 511},
    {"XMLTabName", "ZtXML", false, false, true, {"ZtXML", nullptr}, 255},
    {"ReportOnly", "N", false, false, true, {"Y", "N"}, 1},
    {"Verbose", "N", false, false, true, {"Y", "N"}, 1},
    {"Trace", "N", false, false, true, {"Y", "N"}, 1},
    {"DateStringOnly", "N", false, false, true, {"Y", "N"}, 1},
    {"InclTimeFrac", "N", false, false, true, {"Y", "N"}, 1},
    {"ShowSchema", "N", false, false, true, {"Y", "N"}, 1},
};

} // namespace

// Appends to the array it is given and returns that same pointer, which lets a caller pass a new
// array in place. The array is marked as owner of the properties allocated here.
srvlink2::AgentPropArray* BuildBrokerDefaults(srvlink2::AgentPropArray* pProps)
{
    pProps->m_bOwner = true;
    for (const BrokerProperty& b : kBrokerProperties) {
        auto* p = new srvlink2::AgentProperty;
        p->m_strName = b.name;
        p->m_strDescription.Empty();
        p->m_strValidType = "5";
        p->m_strCardinality = "1";
        p->m_bIsReadOnly = FALSE;
        p->m_bIsRequired = b.required;
        p->m_bIsHidden = b.hidden;
        p->m_bIsMultiple = b.multiple;
        for (const char* v : b.valid)
            if (v != nullptr)
                p->m_validValues.Add(v);
        // Default and actual value start out equal, so the array can be written or shown without
        // any dialog having run.
        p->m_defaultValues.Add(b.defaultValue);
        p->m_actualValues.Add(b.defaultValue);
        pProps->Add(p);
    }
    return pProps;
}

srvlink2::AgentPropArray& BrokerExportProperties()
{
    // Built on the first call and kept until the process ends, so values confirmed in one dialog
    // are there for the next.
    static srvlink2::AgentPropArray* props = BuildBrokerDefaults(new srvlink2::AgentPropArray);
    return *props;
}

// The index counts from zero, as in the table; outside 0 to 13 the result is 0.
int BrokerValueLimit(int nIndex)
{
    return nIndex >= 0 && nIndex < 14 ? kBrokerProperties[nIndex].limit : 0;
}

BEGIN_MESSAGE_MAP(CTornixProfileDlg, CDialog)
    ON_BN_CLICKED(IDC_PROFILE_DEFAULTS, OnDefaults)
    ON_BN_CLICKED(IDC_PROFILE_SAVE, OnSaveProfile)
    ON_BN_CLICKED(IDC_PROFILE_DELETE, OnDeleteProfile)
    ON_CBN_SELCHANGE(IDC_PROFILE_BOX, OnProfileSelected)
    ON_CBN_EDITCHANGE(IDC_PROFILE_BOX, OnProfileTextChanged)
END_MESSAGE_MAP()

CTornixProfileDlg::CTornixProfileDlg(CWnd* pParent, srvlink2::AgentPropArray* pProps)
    : CDialog(IDD_BROKER_PROFILE, pParent, ResHandle<kSchemaResources>),
      m_pProps(pProps != nullptr ? pProps : &BrokerExportProperties()),
      m_book("Tornix Profiles\\", SchemaString(IDS_BROKER_PROFILE_BOOK))
{}

// m_pProps is not deleted: it belongs to the caller or is the program-wide array.
CTornixProfileDlg::~CTornixProfileDlg()
{
    delete m_pWorking;
    delete m_pDefaults;
}

BOOL CTornixProfileDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The grid works on a copy: Cancel leaves the properties as they were.
    delete m_pWorking;
    m_pWorking = new srvlink2::AgentPropArray(*m_pProps);
    // The grid has to be attached to its control before it is set up and filled, and the limits go
    // to rows that exist by then.
    m_grid.SubclassDlgItem(IDC_PROPGRID, this);
    m_grid.SetupGrid();
    m_grid.ShowProperties(m_pWorking, 0);
    LimitValueCells();
    m_profileBox.SubclassDlgItem(IDC_PROFILE_BOX, this);
    m_book.Load();
    CStringArray names;
    m_book.GetProfileNames(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        m_profileBox.AddString(names[i]);
    UpdateButtons();
    return TRUE;
}

CString CTornixProfileDlg::TypedName()
{
    CString name;
    m_profileBox.GetWindowText(name);
    name.Trim();
    return name;
}

void CTornixProfileDlg::UpdateButtons()
{
    const CString name = TypedName();
    const bool saved = !name.IsEmpty() && m_book.FindProfile(name) != nullptr;
    // Save is open for a new name, or for a saved one while it is the list's selected entry.
    // Typing "Production" when that profile exists but is not selected leaves Save disabled, so it
    // cannot be overwritten by a typed name alone.
    CString chosen;
    if (m_profileBox.GetCurSel() >= 0)
        m_profileBox.GetLBText(m_profileBox.GetCurSel(), chosen);
    if (CWnd* save = GetDlgItem(IDC_PROFILE_SAVE))
        save->EnableWindow(!name.IsEmpty() && (!saved || chosen == name));
    if (CWnd* remove = GetDlgItem(IDC_PROFILE_DELETE))
        remove->EnableWindow(saved);
}

void CTornixProfileDlg::ClearValues()
{
    m_profileBox.SetWindowText("");
    // Row 0 is the header, so the values start at row 1.
    for (ROWCOL r = 1; r <= m_grid.GetRowCount(); ++r)
        m_grid.SetValueRange(CGridRange(r, CPropGrid::kValueCol), "");
}

void CTornixProfileDlg::OnProfileTextChanged()
{
    UpdateButtons();
}

void CTornixProfileDlg::OnProfileSelected()
{
    const int index = m_profileBox.GetCurSel();
    if (index < 0)
        return;
    CString name;
    m_profileBox.GetLBText(index, name);
    // Looked up before anything is cleared; a name without a profile leaves the grid as it is.
    srvlink2::AgentPropArray* profile = m_book.FindProfile(name);
    if (profile == nullptr)
        return;
    ClearValues();
    // ClearValues has emptied the box, so the entry is selected again. Otherwise UpdateButtons
    // would find no name and disable both buttons.
    m_profileBox.SetCurSel(index);
    m_grid.ShowProperties(profile, 1);
    UpdateButtons();
}

void CTornixProfileDlg::OnSaveProfile()
{
    const CString name = TypedName();
    if (name.IsEmpty())
        return;
    // The grid may hold newer values than the working copy, and the profile is stored from the
    // copy.
    m_grid.CollectValues(m_pWorking);
    // The name is added to the list only when StoreProfile returns 0, so that overwriting a
    // profile does not list it twice.
    if (m_book.StoreProfile(name, *m_pWorking) == 0)
        m_profileBox.SetCurSel(m_profileBox.AddString(name));
    // Nothing is written yet. OnOK saves the book; after Cancel the file stays as it was.
    m_book.m_bChanged = true;
    UpdateButtons();
}

void CTornixProfileDlg::OnDeleteProfile()
{
    const CString name = TypedName();
    if (!m_book.RemoveProfile(name))
        return;
    const int index = m_profileBox.FindStringExact(-1, name);
    if (index >= 0)
        m_profileBox.DeleteString(static_cast<UINT>(index));
    // The box still shows the deleted name; once it is empty, UpdateButtons disables Save and
    // Delete.
    m_profileBox.SetWindowText("");
    m_book.m_bChanged = true;
    UpdateButtons();
}

void CTornixProfileDlg::LimitValueCells()
{
    // Index 3, xsiPrefix, limits grid row 4 to 31 characters.
    for (int i = 0; i < 14; ++i)
        m_grid.SetValueMaxLength(static_cast<ROWCOL>(i + 1), BrokerValueLimit(i));
}

// Changes the grid and the working copy's default values. The caller's array is not touched before
// OnOK.
void CTornixProfileDlg::OnDefaults()
{
    delete m_pDefaults;
    m_pDefaults = BuildBrokerDefaults(new srvlink2::AgentPropArray);
    // The defaults shown; the working copy takes them as its defaults too,
    // so that the rows refill from them.
    for (INT_PTR i = 0; i < m_pWorking->GetSize() && i < m_pDefaults->GetSize(); ++i)
        (*m_pWorking)[i]->m_defaultValues.Copy((*m_pDefaults)[i]->m_defaultValues);
    m_grid.ShowProperties(m_pWorking, 0);
    LimitValueCells();
}

void CTornixProfileDlg::OnOK()
{
    // The book is written whatever the values' check says; a book that
    // cannot be written keeps its profiles for this dialog only.
    if (m_book.m_bChanged)
        m_book.Save();
    m_grid.CollectValues(m_pWorking);
    // The returned array is owned here. Null and an empty array both mean that nothing is missing.
    std::unique_ptr<CStringArray> missing(m_pWorking->GetIncompleteProperties());
    if (missing != nullptr && missing->GetSize() > 0) {
        CString text = SchemaString(IDS_ENTER_VALUES_FOR);
        for (INT_PTR i = 0; i < missing->GetSize(); ++i)
            text += missing->GetAt(i) + "\n";
        MessageBox(text, SchemaString(IDS_MISSING_VALUES_CAPTION), MB_OK | MB_ICONERROR);
        // Returning without the base class's OnOK keeps the dialog open, with the caller's
        // properties unchanged.
        return;
    }
    // The next opening shows the confirmed values.
    for (INT_PTR i = 0; i < m_pWorking->GetSize(); ++i)
        (*m_pWorking)[i]->m_defaultValues.Copy((*m_pWorking)[i]->m_actualValues);
    *m_pProps = *m_pWorking;
    CDialog::OnOK();
}

void CTornixProfileDlg::OnCancel()
{
    CDialog::OnCancel();
}

} // namespace bowright
