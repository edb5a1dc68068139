/*
 * Prepares the input of a test run: a calling context, a business object type and an object of
 * that type shown in a tree list. Choosing a type fetches its definition, registers its spec and
 * builds a new object with default values; a file can replace that object or receive it. Server
 * questions go through one shared wait, and m_pObject is what the tree shows, what is saved and
 * what OK turns into m_strInputForm. A null m_pObject is a valid state and means there is no input
 * object.
 */
#include <mapwrightclassicapp/cdlgtestrun.h>

#include <mapwrightclassicapp/cserverwait.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicdebug/testbusobj.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzbusobjdef.h>
#include <srvlink/crzserver.h>
#include <utilsprior/resourcedll.h>

#include <adapterkit/businessobject.h>
#include <adapterkit/stringmessage.h>

#include <afx/ccombobox.h>
#include <afx/cdataexchange.h>
#include <afx/cfiledialog.h>
#include <afx/msgbox.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <utility>

namespace mapwrightclassic {

namespace {

// The ids must be consecutive from IDS_CONTEXT_FIRST; the strings are added to the combo box in
// this order and the first is selected.
constexpr UINT kContexts[] = {IDS_CONTEXT_FIRST, IDS_CONTEXT_FIRST + 1, IDS_CONTEXT_FIRST + 2, IDS_CONTEXT_FIRST + 3};

} // namespace

BEGIN_MESSAGE_MAP(CDlgTestRun, CDialog)
    ON_CBN_SELCHANGE(IDC_TESTRUN_TYPE, BuildTestObject)
    ON_BN_CLICKED(IDC_TESTRUN_SAVE, OnSaveObject)
    ON_BN_CLICKED(IDC_TESTRUN_LOAD, OnLoadObject)
END_MESSAGE_MAP()

CDlgTestRun::CDlgTestRun(CWnd* pParent, std::vector<CString> typeNames)
    : CDialog(IDD_TEST_RUN, pParent),
      m_typeNames(std::move(typeNames)),
      m_strNoType(DllLoadString(IDS_TESTRUN_NO_TYPE))
{}

CDlgTestRun::~CDlgTestRun() = default;

void CDlgTestRun::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_TESTRUN_CONTEXT, m_strContext);
    // With no type chosen this takes the text of the first row, m_strNoType, and not an empty
    // string.
    DDX_CBString(pDX, IDC_TESTRUN_TYPE, m_strType);
}

BOOL CDlgTestRun::OnInitDialog()
{
    const CString preset = m_strType;
    CDialog::OnInitDialog();
    // The object's tree list takes the frame's place inside its group.
    CRect place;
    if (CWnd* pFrame = GetDlgItem(IDC_TESTRUN_INSTANCE_FRAME)) {
        pFrame->GetWindowRect(&place);
        ScreenToClient(&place);
        // A frame of 200 by 100 pixels leaves a list of 188 by 80, set in by 14 at the top and by
        // 6 at the other sides.
        place.DeflateRect(6, 14, 6, 6);
    }
    m_instance.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT, place, this, IDC_TESTRUN_INSTANCE);
    srvlink::CDataManager* pDm = srvlink::CDataManager::InitInstance();
    m_instance.Initialize(pDm->GetServer());
    // The tree's questions (a child type's verbs) go through the dialog's wait.
    m_instance.m_runServerCall = [this](std::function<void()> call) { return Wait().Run(std::move(call)); };
    // Names given to the constructor are used as they are; the server is asked only when there are
    // none and a session exists.
    if (m_typeNames.empty() && pDm->GetServer() != nullptr) {
        // The data manager's list, read aside (the data manager keeps it).
        auto pNames = std::make_shared<std::vector<CString>>();
        // The call holds its own share of the vector, which therefore lives as long as the call
        // may write to it. m_typeNames takes the names only when the wait reports success.
        if (Wait().Run([pDm, pNames] {
                if (CStringList* pList = pDm->RefreshBONames(0))
                    for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;)
                        pNames->push_back(pList->GetNext(pos));
            }))
            m_typeNames = std::move(*pNames);
    }
    if (auto* pTypes = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TESTRUN_TYPE))) {
        pTypes->ResetContent();
        pTypes->AddString(m_strNoType);
        for (const CString& name : m_typeNames)
            pTypes->AddString(name);
        // FindString gives -1 for a miss, and row 0 is the row for no type, so only a hit above 0
        // counts as a preset. It compares the start of each row without regard to case.
        const int nAt = preset.IsEmpty() ? -1 : pTypes->FindString(-1, preset);
        pTypes->SetCurSel(nAt > 0 ? nAt : 0);
    }
    // SetCurSel sends no CBN_SELCHANGE, so the first object is built by hand, after the selection
    // it depends on.
    BuildTestObject();
    if (auto* pContexts = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TESTRUN_CONTEXT))) {
        pContexts->ResetContent();
        for (UINT nId : kContexts)
            pContexts->AddString(DllLoadString(nId));
        pContexts->SetCurSel(0);
    }
    return TRUE;
}

// Reads the combo box itself, because m_strType is updated only by a data exchange. Row 0, no
// selection and a missing control all give an empty string, which BuildTestObject and
// LoadObjectFrom take as no type.
CString CDlgTestRun::SelectedType() const
{
    auto* pTypes = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TESTRUN_TYPE));
    const int nAt = pTypes != nullptr ? pTypes->GetCurSel() : -1;
    if (nAt <= 0)
        return CString();
    CString name;
    pTypes->GetLBText(nAt, name);
    return name;
}

// The wait is made on first use and then kept for the dialog's life, under the name the server had
// at that moment, or an empty name without a server.
CServerWait& CDlgTestRun::Wait()
{
    if (!m_pWait) {
        srvlink::CRZServer* pServer = srvlink::CDataManager::InitInstance()->GetServer();
        m_pWait = std::make_unique<CServerWait>(pServer != nullptr ? pServer->name(srvlink::RZ_NAME_FORM) : CString());
    }
    return *m_pWait;
}

void CDlgTestRun::ShowObject()
{
    m_instance.Populate(m_pObject.get());
}

void CDlgTestRun::BuildTestObject()
{
    // The old object goes first, so with no type chosen or a failed step below, the tree ends up
    // empty and does not keep an object of the former type.
    m_pObject.reset();
    const CString type = SelectedType();
    srvlink::CDataManager* pDm = srvlink::CDataManager::InitInstance();
    if (!type.IsEmpty() && pDm->GetServer() != nullptr) {
        // The definition (the data manager keeps it) and its BusObjSpec
        // (attributes and verbs) registered, both read aside, then a new
        // object of the type.
        auto pDef = std::make_shared<srvlink::CRZBusObjDef*>(nullptr);
        // The order of the conditions matters: the definition must have arrived before it is
        // dereferenced, and its spec must be registered before the object is constructed. pDef
        // shares only the pointer's storage with the call; it does not own the definition.
        if (Wait().Run([pDm, type, pDef] { *pDef = pDm->GetBO(type, 1, 0); }) && *pDef != nullptr &&
            RegisterTestObjectSpec(**pDef, Wait())) {
            auto pObject = std::make_unique<BusinessObject>(type.GetString());
            pObject->setVerb("Create");
            pObject->setDefaultAttrValues();
            m_pObject = std::move(pObject);
        }
    }
    ShowObject();
}

// Returns EINVAL without an object, else the result of the file write, where OnSaveObject takes 0
// as success.
int CDlgTestRun::SaveObjectTo(const CString& path)
{
    if (!m_pObject)
        return EINVAL;
    return SaveStringFormFile(path, StringFormOf(*m_pObject));
}

// Replaces the object with the one in the file, provided a type is chosen and the text is an
// object of that type. Otherwise one message covers all the causes and the present object stays.
bool CDlgTestRun::LoadObjectFrom(const CString& path)
{
    CString text;
    const CString type = SelectedType();
    if (!ReadWholeFile(path, text) || type.IsEmpty() || !IsBusinessObjectText(text, type)) {
        AfxMessageBox(DllLoadString(kIdsNotATestObject), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    StringMessage message(text.GetString());
    m_pObject = std::make_unique<BusinessObject>(message);
    ShowObject();
    return true;
}

void CDlgTestRun::OnSaveObject()
{
    if (!m_pObject)
        return;
    CFileDialog dlg(FALSE, ".bo", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                    DllLoadString(IDS_TESTRUN_FILTER), nullptr);
    if (dlg.DoModal() != IDOK)
        return;
    if (SaveObjectTo(dlg.GetPathName()) != 0) {
        CString text;
        text.Format(DllLoadString(IDS_TESTRUN_SAVE_FAILED), dlg.GetPathName().GetString());
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    }
}

void CDlgTestRun::OnLoadObject()
{
    CFileDialog dlg(TRUE, ".bo", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                    DllLoadString(IDS_TESTRUN_FILTER), nullptr);
    if (dlg.DoModal() == IDOK)
        LoadObjectFrom(dlg.GetPathName());
}

void CDlgTestRun::OnOK()
{
    // Taken before the base call, which closes the dialog; without an object the form is empty.
    m_strInputForm = m_pObject ? StringFormOf(*m_pObject) : CString();
    CDialog::OnOK();
}

} // namespace mapwrightclassic
