#include <bowrightschema/ctornixprofiledlg.h>

#include "schema_p.h"

#include <bowrightschemares.h>

#include <srvlink2/agentproperty.h>

#include <afx/msgbox.h>

#include <memory>

namespace bowright {

namespace {

struct BrokerProperty {
    const char* name;
    const char* defaultValue;
    bool required;
    bool hidden;
    bool multiple;
    const char* valid[2];
    int limit;
};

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
        p->m_defaultValues.Add(b.defaultValue);
        p->m_actualValues.Add(b.defaultValue);
        pProps->Add(p);
    }
    return pProps;
}

srvlink2::AgentPropArray& BrokerExportProperties()
{
    static srvlink2::AgentPropArray* props = BuildBrokerDefaults(new srvlink2::AgentPropArray);
    return *props;
}

int BrokerValueLimit(int nIndex)
{
    return nIndex >= 0 && nIndex < 14 ? kBrokerProperties[nIndex].limit : 0;
}

BEGIN_MESSAGE_MAP(CTornixProfileDlg, CDialog)
    ON_BN_CLICKED(IDC_PROFILE_DEFAULTS, OnDefaults)
END_MESSAGE_MAP()

CTornixProfileDlg::CTornixProfileDlg(CWnd* pParent, srvlink2::AgentPropArray* pProps)
    : CDialog(IDD_BROKER_PROFILE, pParent),
      m_pProps(pProps != nullptr ? pProps : &BrokerExportProperties())
{}

CTornixProfileDlg::~CTornixProfileDlg()
{
    delete m_pWorking;
    delete m_pDefaults;
}

INT_PTR CTornixProfileDlg::DoModal()
{
    CSchemaResources scope;
    return CDialog::DoModal();
}

BOOL CTornixProfileDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The grid works on a copy: Cancel leaves the properties as they were.
    delete m_pWorking;
    m_pWorking = new srvlink2::AgentPropArray(*m_pProps);
    m_grid.SubclassDlgItem(IDC_PROPGRID, this);
    m_grid.SetupGrid();
    m_grid.ShowProperties(m_pWorking, 0);
    LimitValueCells();
    // Named profiles are kept by the discovery wizard's profile book; this
    // dialog offers the properties alone.
    for (int id : {IDC_PROFILE_BOX, IDC_PROFILE_SAVE, IDC_PROFILE_DELETE, IDC_PROFILE_LABEL})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(FALSE);
    return TRUE;
}

void CTornixProfileDlg::LimitValueCells()
{
    for (int i = 0; i < 14; ++i)
        m_grid.SetValueMaxLength(static_cast<ROWCOL>(i + 1), BrokerValueLimit(i));
}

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
    m_grid.CollectValues(m_pWorking);
    std::unique_ptr<CStringArray> missing(m_pWorking->GetIncompleteProperties());
    if (missing != nullptr && missing->GetSize() > 0) {
        CString text = SchemaString(IDS_ENTER_VALUES_FOR);
        for (INT_PTR i = 0; i < missing->GetSize(); ++i)
            text += missing->GetAt(i) + "\n";
        MessageBox(text, SchemaString(IDS_MISSING_VALUES_CAPTION), MB_OK | MB_ICONERROR);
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
