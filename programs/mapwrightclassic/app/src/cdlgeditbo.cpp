/*
 * Shows a test business object in a modeless window, with its verb in a combo box and its values
 * in a tree, and saves or loads it through the server's formatter. TestObject decides which object
 * is shown, and the tree, the verb list and saving all go through it. Mode 0 is for viewing: it
 * prefers the halted run's object and refuses loading. Server calls run aside through CServerWait,
 * so their results travel in shared objects. The window owns itself and is deleted in
 * PostNcDestroy.
 */
#include <mapwrightclassicapp/cdlgeditbo.h>

#include <mapwrightclassicapp/cserverwait.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicdebug/testbusobj.h>

#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzserver.h>
#include <utilsprior/resourcedll.h>

#include <adapterkit/businessobject.h>

#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <afx/cdataexchange.h>
#include <afx/cfiledialog.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace mapwrightclassic {

namespace {

// What the server's formatter answered: its text, or the reason it gave none.
struct FormatterAnswer {
    CString text;
    CString error;
};

srvlink::CRZServer* EditorServer()
{
    return srvlink::CDataManager::InitInstance()->GetServer();
}

// One call to the formatter, off the window thread; false when given up.
bool AskFormatter(srvlink::CRZServer& server, const CString& input, bool bSave,
                  const std::shared_ptr<FormatterAnswer>& answer)
{
    // The call may still be running after the wait was given up, so the lambda holds its own copy
    // of the input and a share of the answer. On false the caller must leave the answer alone, as
    // the call may yet write to it.
    CServerWait wait(server.name(srvlink::RZ_NAME_FORM));
    return wait.Run([pServer = &server, input, bSave, answer] {
        try {
            answer->text = bSave ? pServer->IsaveBO(input) : pServer->IloadBO(input);
        } catch (const IdlStubs::IQvServerError& e) {
            answer->error = idlorb::toUtf8(e.message.in()).c_str();
        } catch (const CORBA::Exception& e) {
            answer->error = e._name();
        }
    });
}

void ShowServerError(const CString& text)
{
    ::MessageBox(nullptr, text, DllLoadString(IDS_EDITBO_SERVER_ERROR), MB_OK | MB_ICONSTOP);
}

} // namespace

// Tells whether a typed value suits the type number; an empty text suits each of them, and
// unlisted numbers are not checked. The early return also means that value[0] below is a real
// character.
bool CTLTestInstance::IsValueOfType(const CString& text, int nTypeNum)
{
    if (text.IsEmpty())
        return true;
    const std::string value(text.GetString());
    char* pEnd = nullptr;
    errno = 0;
    switch (nTypeNum) {
    case 1: return value == "true" || value == "false";
    case 2: {
        // strtoll skips leading blanks and stops at the first foreign character, so both are
        // tested: " 5" and "12x" fail. "2147483648" parses as a long long but fails the 32-bit
        // range.
        const long long n = std::strtoll(value.c_str(), &pEnd, 10);
        return errno == 0 && *pEnd == '\0' && !std::isspace(static_cast<unsigned char>(value[0])) && n >= INT32_MIN &&
               n <= INT32_MAX;
    }
    case 3:
    case 4: {
        // strtod also accepts "inf" and "nan", which isfinite turns down; "1e999" overflows and is
        // caught by errno.
        const double d = std::strtod(value.c_str(), &pEnd);
        return errno == 0 && *pEnd == '\0' && !std::isspace(static_cast<unsigned char>(value[0])) && std::isfinite(d);
    }
    default: return true;
    }
}

int CTLTestInstance::UpdateItem(HTREEITEM hItem, int nCol, LPCTSTR lpszText)
{
    const auto* pRec = reinterpret_cast<const qvcommon::CBOInstItem*>(GetItemData(hItem));
    const CString text = lpszText != nullptr ? lpszText : "";
    // Column 2 is the one checked, and a type number of 0 passes unchecked. A refused value
    // returns 0 without reaching the base class, so the base never stores it.
    if (nCol == 2 && pRec != nullptr && pRec->m_nTypeNum != 0 && !IsValueOfType(text, pRec->m_nTypeNum)) {
        CString message;
        message.Format(DllLoadString(IDS_EDITBO_BAD_VALUE), text.GetString(), pRec->m_strTypeName.GetString());
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return CTLBOInst::UpdateItem(hItem, nCol, lpszText);
}

BEGIN_MESSAGE_MAP(CDlgEditBO, CDialog)
    ON_CBN_SELCHANGE(IDC_EDITBO_VERB, OnVerbChanged)
    ON_BN_CLICKED(IDC_EDITBO_SAVE, OnSaveFile)
    ON_BN_CLICKED(IDC_EDITBO_LOAD, OnLoadFile)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgEditBO::CDlgEditBO(int nMode, CObjMapBODef& def, CTestObjects& objects, CWnd* pParent)
    : CDialog(IDD_EDIT_BO, pParent),
      m_nMode(nMode),
      m_def(def),
      m_objects(objects)
{}

CDlgEditBO::~CDlgEditBO() = default;

// The object must come from new, because it deletes itself: here on failure, later in
// PostNcDestroy. After false the caller's pointer is dead.
bool CDlgEditBO::Open()
{
    // The definition's verbs and its test objects' BusObjSpec come first,
    // what it has not read of its server yet asked aside: the window
    // serves its events meanwhile, and a server that does not answer is
    // one box and no editor.
    srvlink::CRZServer* pServer = EditorServer();
    CServerWait wait(pServer != nullptr ? pServer->name(srvlink::RZ_NAME_FORM) : m_def.GetName());
    // The order matters: the first call is handed m_verbNames to fill, and OnInitDialog reads that
    // list while Create runs.
    if (!RegisterTestObjectSpec(m_def, wait, &m_verbNames) || !Create(IDD_EDIT_BO, m_pParentWnd)) {
        delete this;
        return false;
    }
    ShowWindow(SW_SHOW);
    return true;
}

BusinessObject* CDlgEditBO::TestObject() const
{
    // A view without a halted object, or with no callback set, falls back to the stored test
    // object.
    if (m_nMode == 0 && m_currentInstance)
        if (BusinessObject* pHalted = m_currentInstance(m_def))
            return pHalted;
    return m_objects.Get(m_def, false);
}

BOOL CDlgEditBO::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_verbs.SubclassDlgItem(IDC_EDITBO_VERB, this);
    SetWindowText(DllLoadString(m_nMode != 0 ? IDS_EDITBO_TITLE : IDS_EDITBO_VIEW_TITLE) + " - " + m_def.GetName());
    if (CWnd* pLoad = GetDlgItem(IDC_EDITBO_LOAD))
        pLoad->EnableWindow(m_nMode != 0);
    // The size is provisional; Layout sets the real one once both the tree and the verb list
    // exist.
    m_instance.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT, CRect(0, 0, 10, 10), this,
                      IDC_EDITBO_INSTANCE);
    m_instance.Initialize(EditorServer());
    // The tree's questions (a child type's verbs) are asked aside, one wait
    // each: the tree asks nothing more once one was given up.
    m_instance.m_runServerCall = [](std::function<void()> call) {
        srvlink::CRZServer* pServer = EditorServer();
        CServerWait wait(pServer != nullptr ? pServer->name(srvlink::RZ_NAME_FORM) : CString());
        return wait.Run(std::move(call));
    };
    Layout();
    ShowInstance();
    for (const CString& verb : m_verbNames)
        m_verbs.AddString(verb);
    // The verbs have to be in the list first, since SelectString can only find entries that are
    // there.
    SelectVerb();
    return TRUE;
}

void CDlgEditBO::SelectVerb()
{
    const BusinessObject* pObject = TestObject();
    if (pObject != nullptr && pObject->getVerb() != nullptr)
        m_verbs.SelectString(-1, pObject->getVerb());
}

void CDlgEditBO::ShowInstance()
{
    if (m_instance.GetSafeHwnd() == nullptr)
        return;
    // In an editing mode this call with true comes before TestObject looks the object up with
    // false; its result is not needed here. Viewing skips it.
    if (m_nMode != 0)
        m_objects.Get(m_def, true);
    m_instance.Populate(TestObject());
}

void CDlgEditBO::Refresh()
{
    // Open serves window events while it waits, so a refresh can arrive before the window exists.
    if (GetSafeHwnd() == nullptr)
        return; // still reading its definition
    ShowInstance();
    SelectVerb();
}

void CDlgEditBO::OnVerbChanged()
{
    // With no selection GetCurSel is negative, the verb stays empty and the object is left as it
    // is. Otherwise the verb is set on the shown object itself, which in mode 0 may be the halted
    // run's.
    const int nAt = m_verbs.GetCurSel();
    CString verb;
    if (nAt >= 0)
        m_verbs.GetLBText(nAt, verb);
    if (BusinessObject* pObject = TestObject(); pObject != nullptr && !verb.IsEmpty())
        pObject->setVerb(verb.GetString());
}

// Turns the object into its string form, has the server format that and writes the answer to the
// file. EINVAL means there was no object, server or string form to start from; EIO means the
// formatter gave no text.
int CDlgEditBO::SaveTo(const CString& path)
{
    const BusinessObject* pObject = TestObject();
    srvlink::CRZServer* pServer = EditorServer();
    if (pObject == nullptr || pServer == nullptr)
        return EINVAL;
    const CString form = StringFormOf(*pObject);
    if (form.IsEmpty())
        return EINVAL;
    auto answer = std::make_shared<FormatterAnswer>();
    if (!AskFormatter(*pServer, form, true, answer))
        return EIO;
    if (!answer->error.IsEmpty()) {
        ShowServerError(answer->error);
        return EIO;
    }
    if (answer->text.IsEmpty())
        return EIO;
    return SaveStringFormFile(path, answer->text);
}

bool CDlgEditBO::LoadFrom(const CString& path)
{
    srvlink::CRZServer* pServer = EditorServer();
    CString text;
    // The file is read last, so it is not touched in view mode or without a server.
    if (m_nMode == 0 || pServer == nullptr || !ReadWholeFile(path, text))
        return false;
    auto answer = std::make_shared<FormatterAnswer>();
    if (!AskFormatter(*pServer, text, false, answer))
        return false;
    if (!answer->error.IsEmpty()) {
        ShowServerError(answer->error);
        return false;
    }
    BusinessObject* pObject = m_objects.Replace(m_def, answer->text);
    if (pObject == nullptr || pObject->getSpecFor() == nullptr) {
        AfxMessageBox(DllLoadString(kIdsNotATestObject), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The tree showed the object from before Replace, so it has to be filled from the new one, and
    // the verb chosen to match.
    m_instance.Populate(pObject);
    SelectVerb();
    return true;
}

void CDlgEditBO::OnSaveFile()
{
    if (TestObject() == nullptr)
        return;
    CFileDialog dlg(FALSE, "bo", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                    DllLoadString(IDS_TESTRUN_FILTER), this);
    if (dlg.DoModal() != IDOK)
        return;
    const int nError = SaveTo(dlg.GetPathName());
    // A server error was already shown by SaveTo and came back as EIO; a second box would tell of
    // it twice.
    if (nError != 0 && nError != EIO) {
        CString text;
        text.Format(DllLoadString(IDS_TESTRUN_SAVE_FAILED), dlg.GetPathName().GetString());
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    }
}

void CDlgEditBO::OnLoadFile()
{
    if (m_nMode == 0)
        return;
    CFileDialog dlg(TRUE, "bo", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                    DllLoadString(IDS_TESTRUN_FILTER), this);
    if (dlg.DoModal() == IDOK)
        LoadFrom(dlg.GetPathName());
}

void CDlgEditBO::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    Layout();
}

void CDlgEditBO::Layout()
{
    // WM_SIZE can arrive while the dialog is still being created, before the two controls have
    // windows.
    if (m_instance.GetSafeHwnd() == nullptr || m_verbs.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    CRect verbs;
    m_verbs.GetWindowRect(&verbs);
    ScreenToClient(&verbs);
    CWnd* pLoad = GetDlgItem(IDC_EDITBO_LOAD);
    CWnd* pSave = GetDlgItem(IDC_EDITBO_SAVE);
    CWnd* pClose = GetDlgItem(IDCANCEL);
    CRect button(0, 0, 75, 23);
    if (pLoad != nullptr)
        pLoad->GetWindowRect(&button);
    // The verb list is always moved back to this same left edge, so the margin stays the same from
    // one layout to the next.
    const int nMargin = verbs.left;
    // The verb list and the tree as wide as the margins leave; the three
    // buttons in one row 8 pixels above the bottom, Save in the middle.
    m_verbs.MoveWindow(nMargin, verbs.top, std::max(20, client.Width() - 2 * nMargin), verbs.Height());
    const int nTreeTop = verbs.bottom + nMargin;
    // The 16 pixels are 8 below the buttons and 8 between them and the tree. In a client 400 by
    // 300 with 75 by 23 buttons, the tree ends at 261, the buttons start at 269, and Load, Save
    // and Close stand at 79, 162 and 245.
    const int nTreeBottom = client.bottom - button.Height() - 16;
    m_instance.MoveWindow(nMargin, nTreeTop, std::max(20, client.Width() - 2 * nMargin),
                          std::max(20, nTreeBottom - nTreeTop));
    const int nTop = client.bottom - 8 - button.Height();
    const int nSaveLeft = (client.Width() - button.Width()) / 2;
    if (pSave != nullptr)
        pSave->MoveWindow(nSaveLeft, nTop, button.Width(), button.Height());
    if (pLoad != nullptr)
        pLoad->MoveWindow(nSaveLeft - 8 - button.Width(), nTop, button.Width(), button.Height());
    if (pClose != nullptr)
        pClose->MoveWindow(nSaveLeft + button.Width() + 8, nTop, button.Width(), button.Height());
}

// A modeless dialog is closed by destroying its window; the base class would call EndDialog, which
// is meant for modal ones.
void CDlgEditBO::OnCancel()
{
    DestroyWindow();
}

void CDlgEditBO::OnDestroy()
{
    // Told while the window is there: the owner finds it by its handle.
    if (auto onClosed = std::move(m_onClosed)) {
        // A moved-from callback is not sure to be empty, so it is cleared by hand; otherwise
        // PostNcDestroy could tell the owner a second time.
        m_onClosed = nullptr;
        onClosed(this);
    }
    CDialog::OnDestroy();
}

void CDlgEditBO::PostNcDestroy()
{
    // Still set only if OnDestroy did not deliver it. No member may be used after the delete
    // below.
    if (m_onClosed)
        m_onClosed(this);
    delete this;
}

} // namespace mapwrightclassic
