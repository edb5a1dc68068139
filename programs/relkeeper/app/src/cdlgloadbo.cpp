/*
 * Shows the attributes of a participant's business object in a grid, lets the user edit them and
 * exchanges them with files. Edits go to a working copy, m_pWorkBO, and the grid is redrawn from
 * it. Loading and saving pass through the server's formatter on a waited call, which converts
 * between the file's text and the object's string message. In search mode the keys can be edited
 * too, and OK collects the names of the selected rows.
 */
#include <relkeeperapp/cdlgloadbo.h>

#include "relkeeperres.h"

#include <relkeepercore/crkputils.h>

#include <srvlink/crzrelinst.h>
#include <srvlink/crzrole.h>
#include <srvlink/crzserver.h>
#include <srvlink/reporter.h>

#include <utils/resourcedll.h>
#include <utils/textconv.h>

#include <adapterkit/businessobject.h>
#include <adapterkit/stringmessage.h>

#include <afx/cdataexchange.h>
#include <afx/cfiledialog.h>
#include <afx/commctrl.h>
#include <afx/msgbox.h>

#include <IdlStubs.hh>
#include <idlorb/wire.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace relkeeper {

using srvlink::CRZRoleBO;
using srvlink::CRZRoleBOAttr;

namespace {

constexpr int kBoImageKey = 4;
constexpr int kBoImageAuxiliary = 5;

// Falls back to the built-in English text when the resource gives an empty one.
CString BoText(UINT nId, const char* pszDefault)
{
    const CString text = DllLoadString(nId);
    return text.IsEmpty() ? CString(pszDefault) : text;
}

// Null stands for no participant, no role or a role type that is no business object; the callers
// then have no attributes to show or copy.
const CRZRoleBO* RoleType(const srvlink::CRZParticipant* pParticipant)
{
    return pParticipant != nullptr && pParticipant->getRole() != nullptr
               ? dynamic_cast<const CRZRoleBO*>(pParticipant->getRole()->getRoleType())
               : nullptr;
}

// The attributes of a role type, keys first, each map in its order.
template <class Visit> void ForEachAttribute(const CRZRoleBO& type, Visit visit)
{
    // The visitor learns whether an attribute is a key from which map is being walked, told by
    // comparing the maps' addresses.
    for (const CMapStringToPtr* pMap : {&type.getKeyAttributes(), &type.getAuxiliaryAttributes()}) {
        POSITION pos = pMap->GetStartPosition();
        while (pos != nullptr) {
            CString strName;
            void* pAttr = nullptr;
            pMap->GetNextAssoc(pos, strName, pAttr);
            visit(strName, static_cast<CRZRoleBOAttr*>(pAttr), pMap == &type.getKeyAttributes());
        }
    }
}

// One call to the server's formatter off the window thread; the text it
// gives, or the reason it failed in pError.
bool CallFormatter(srvlink::CRZServer* pServer, bool bLoad, const CString& strIn, CString& strOut, CString& strError)
{
    struct Outcome {
        CString text, error;
        bool failed = false;
    };
    // Shared with the lambda, so a call that outlasts the wait still writes to memory it holds.
    auto outcome = std::make_shared<Outcome>();
    const CString strPeer = pServer->name(srvlink::RZ_NAME_FORM);
    const srvlink::CallWait wait = srvlink::RunCallWaiting(
        [pServer, bLoad, strIn, outcome] {
            try {
                outcome->text = bLoad ? pServer->IloadBO(strIn) : pServer->IsaveBO(strIn);
                // The save tells its own failure and gives no text.
                outcome->failed = !bLoad && outcome->text.IsEmpty();
            } catch (const IdlStubs::IQvServerError& e) {
                outcome->error = CString(idlorb::toUtf8(e.message.in()).c_str());
                outcome->failed = true;
            } catch (const CORBA::Exception&) {
                outcome->error = "The server's business object formatter could not be reached.";
                outcome->failed = true;
            } catch (const std::exception& e) {
                outcome->error = e.what();
                outcome->failed = true;
            }
        },
        0, strPeer.GetString());
    // The outcome is read only after a call that ended; otherwise the other thread may still be
    // writing to it.
    if (wait != srvlink::CallWait::Ended) {
        strError = "The server did not answer.";
        return false;
    }
    strOut = outcome->text;
    strError = outcome->error;
    // A save that returned no text and threw nothing comes out as false with an empty strError,
    // which SaveFile takes as already reported. An empty text from a load is not a failure at this
    // point.
    return !outcome->failed;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgLoadBO, CDialog)
    ON_BN_CLICKED(ID_BO_LOAD, OnLoadFile)
    ON_BN_CLICKED(ID_BO_SAVE, OnSaveFile)
    ON_BN_CLICKED(IDC_BO_CLOSE, OnClose)
    ON_NOTIFY(SECTVN_BEGINCELLEDIT, IDC_BO_ATTRS, OnBeginCellEdit)
    ON_NOTIFY(SECTVN_ENDCELLEDIT, IDC_BO_ATTRS, OnEndCellEdit)
    ON_NOTIFY(TVN_BEGINLABELEDIT, IDC_BO_ATTRS, OnBeginLabelEdit)
END_MESSAGE_MAP()

CDlgLoadBO::CDlgLoadBO(CRKPView* pView, srvlink::CRZServer* pServer, int bSearchMode, CWnd* pParent)
    : CDialog(IDD_LOAD_BO, pParent),
      m_pView(pView),
      m_pServer(pServer),
      m_bSearchMode(bSearchMode)
{}

CDlgLoadBO::~CDlgLoadBO() = default;

void CDlgLoadBO::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The exchange run by CDialog::OnInitDialog attaches the control, so m_attributes can be used
    // right after that base call.
    DDX_Control(pDX, IDC_BO_ATTRS, m_attributes);
}

BOOL CDlgLoadBO::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Cloned only if no working object is set yet, so one supplied earlier is kept. Editing the
    // clone leaves the participant's own object untouched.
    if (m_pParticipant != nullptr && m_pParticipant->getPartDataObj() != nullptr && m_pWorkBO == nullptr)
        m_pWorkBO = m_pParticipant->getPartDataObj()->clone();
    // The columns take four fifths of the width: a client area 500 wide gives 200, 100 and 100.
    if (m_attributes.GetColumnCount() == 0) {
        CRect client;
        GetClientRect(&client);
        m_attributes.InsertColumn(0, BoText(IDS_RETR_COL_ATTRIBUTE, "Attribute"), LVCFMT_LEFT, client.Width() * 2 / 5);
        m_attributes.InsertColumn(1, BoText(IDS_COL_TYPE, "Type"), LVCFMT_LEFT, client.Width() / 5);
        m_attributes.InsertColumn(2, BoText(IDS_COL_VALUE, "Value"), LVCFMT_LEFT, client.Width() / 5);
    }
    // In search mode the rows selected name what a search compares.
    m_attributes.EnableMultiSelect(m_bSearchMode ? TRUE : FALSE);
    FillAttributes();
    return TRUE;
}

bool CDlgLoadBO::IsKey(const CString& strName) const
{
    const CRZRoleBO* pType = RoleType(m_pParticipant);
    void* found = nullptr;
    return pType != nullptr && pType->getKeyAttributes().Lookup(strName, found);
}

// Decides for both ways a key could change, by cell editing and by loading a file. Outside search
// mode, an edit mark other than 1 locks the keys.
bool CDlgLoadBO::KeysEditable() const
{
    // A stored participant keeps its keys: the server knows it by them.
    return m_bSearchMode || (m_pParticipant != nullptr && m_pParticipant->m_nEditMark == 1);
}

// Rebuilds all rows from the working object, so anything that changes the object behind the grid
// has to call this afterwards. An unknown role type leaves the list empty.
void CDlgLoadBO::FillAttributes()
{
    m_attributes.DeleteAllItems();
    const CRZRoleBO* pType = RoleType(m_pParticipant);
    if (pType == nullptr)
        return;
    SetDlgItemText(IDC_BO_NAME, pType->getBusinessObjectName());
    if (CWnd* pName = GetDlgItem(IDC_BO_NAME))
        pName->EnableWindow(FALSE);
    const CRKPUtils utils;
    ForEachAttribute(*pType, [&](const CString& strName, CRZRoleBOAttr* pAttr, bool bKey) {
        const int nImage = bKey ? kBoImageKey : kBoImageAuxiliary;
        const HTREEITEM h = m_attributes.InsertItem(strName, nImage, nImage, TVI_ROOT, TVI_LAST);
        m_attributes.SetItemData(h, reinterpret_cast<DWORD_PTR>(pAttr));
        m_attributes.SetItemText(h, 1, CRKPUtils::GetTypeName(utils.GetAttrType(strName, m_pWorkBO)));
        m_attributes.SetItemText(h, 2, utils.GetAttrText(strName, m_pWorkBO));
    });
}

// A result of 1 refuses the edit. Only the value column can be edited, and only with a working
// object; where the keys are locked, a key's value is refused while an auxiliary attribute's is
// accepted.
void CDlgLoadBO::OnBeginCellEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* nm = reinterpret_cast<SECNMTVCELLEDIT*>(pNMHDR);
    const bool bAllowed =
        nm->iCol == 2 && m_pWorkBO != nullptr && (KeysEditable() || !IsKey(m_attributes.GetItemText(nm->hItem)));
    *pResult = bAllowed ? 0 : 1;
}

// The value goes to the working object first, and the result becomes 1 only if it was set there,
// so the cell does not show a value the object turned down. A null text changes nothing.
void CDlgLoadBO::OnEndCellEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* nm = reinterpret_cast<SECNMTVCELLEDIT*>(pNMHDR);
    *pResult = 0;
    if (nm->pszText == nullptr || m_pWorkBO == nullptr)
        return;
    const CString strName = m_attributes.GetItemText(nm->hItem);
    const CRKPUtils utils;
    // A value the object refuses leaves the cell as it was.
    if (utils.SetAttrValue(strName, nm->pszText, utils.GetAttrType(strName, m_pWorkBO), m_pWorkBO) ==
        CRKPUtils::SetResult::Set)
        *pResult = 1;
}

void CDlgLoadBO::OnBeginLabelEdit(NMHDR*, LRESULT* pResult)
{
    *pResult = 1; // the attribute names are never edited
}

void CDlgLoadBO::Tell(const CString& strText)
{
    MessageBox(strText, BoText(IDS_BO_CAPTION, "Business Object"), MB_OK | MB_ICONSTOP);
}

// Reads the file, has the server turn its text into a string message and builds a temporary object
// from that. Only the attribute values are copied over, so the working object itself stays and
// locked keys keep their values. Up to that copying, a failure leaves the working object
// unchanged.
bool CDlgLoadBO::LoadFile(const CString& strPath)
{
    if (m_pWorkBO == nullptr || m_pServer == nullptr)
        return false;
    std::ifstream in(strPath.GetString(), std::ios::binary);
    if (!in) {
        Tell(BoText(IDS_BO_NO_FILE, "The file cannot be read."));
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CString strForm, strError;
    if (!CallFormatter(m_pServer, true, UTF8ToNative(text.c_str()), strForm, strError)) {
        Tell(strError);
        return false;
    }
    StringMessage message(strForm.GetString());
    auto pLoaded = std::make_unique<BusinessObject>(message);
    // Both objects must refer to the very same spec, as the pointers are compared. The null test
    // comes first because two missing specs would otherwise count as equal.
    if (pLoaded->getTheSpec() == nullptr || pLoaded->getTheSpec() != m_pWorkBO->getTheSpec()) {
        Tell(BoText(IDS_BO_OTHER_TYPE, "The file holds a business object of another type."));
        return false;
    }
    const CRZRoleBO* pType = RoleType(m_pParticipant);
    if (pType == nullptr)
        return false;
    const CRKPUtils utils;
    const bool bKeys = KeysEditable();
    ForEachAttribute(*pType, [&](const CString& strName, CRZRoleBOAttr*, bool bKey) {
        if (bKey && !bKeys)
            return;
        // Values travel as text, the form that GetAttrText gives and SetAttrValue takes, together
        // with the loaded attribute's type.
        utils.SetAttrValue(strName, utils.GetAttrText(strName, pLoaded.get()),
                           utils.GetAttrType(strName, pLoaded.get()), m_pWorkBO);
    });
    FillAttributes();
    return true;
}

// Returns true only once the complete text stands under the chosen name. Until the rename, an
// existing file keeps its old content.
bool CDlgLoadBO::SaveFile(const CString& strPath)
{
    if (m_pWorkBO == nullptr || m_pServer == nullptr)
        return false;
    std::unique_ptr<StringMessage> pForm(m_pWorkBO->toStringMessage());
    CString strText, strError;
    // The text first: a server that fails leaves the file as it was. The
    // server call converts the native text itself; the file is UTF-8, as
    // loading reads it.
    if (!CallFormatter(m_pServer, false, CString(pForm->toString()), strText, strError)) {
        // An empty error means the failed save has already been told to the user, so no second
        // message appears.
        if (!strError.IsEmpty())
            Tell(strError);
        return false;
    }
    // A new file beside the old one, renamed over it once it is whole.
    const std::filesystem::path target(strPath.GetString());
    // The temporary file lies in the target's directory because a rename cannot cross file
    // systems. For out/a.bo the pattern is out/.bo-XXXXXX; a bare a.bo uses the current directory.
    std::string pattern = (target.has_parent_path() ? target.parent_path() / ".bo-XXXXXX" : ".bo-XXXXXX").string();
    // mkstemp replaces the X characters in place, so from here on pattern holds the real name of
    // the file, which the rename and the removal use.
    const int fd = ::mkstemp(pattern.data());
    bool bWritten = fd >= 0;
    if (bWritten) {
        const CString strBytes = NativeToUTF8(strText);
        const std::string bytes(strBytes.GetString(), static_cast<size_t>(strBytes.GetLength()));
        size_t done = 0;
        // write may take less than it is offered: if 4096 of 10000 bytes go out, the next round
        // offers the remaining 5904. A result of zero or below ends the loop as a failure.
        while (bWritten && done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            bWritten = n > 0;
            done += n > 0 ? static_cast<size_t>(n) : 0;
        }
        // fsync and close stand left of the && so that they run even after a failed write; the
        // other way round the descriptor would stay open.
        bWritten = ::fsync(fd) == 0 && bWritten;
        bWritten = ::close(fd) == 0 && bWritten;
    }
    std::error_code ec;
    if (bWritten)
        std::filesystem::rename(pattern, target, ec);
    if (!bWritten || ec) {
        // A negative fd means no temporary file was made, so there is nothing to remove.
        if (fd >= 0)
            std::filesystem::remove(pattern, ec);
        Tell(BoText(IDS_BO_NO_SAVE, "The file cannot be written."));
        return false;
    }
    return true;
}

void CDlgLoadBO::OnLoadFile()
{
    CFileDialog dialog(TRUE, ".bo", nullptr, OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       BoText(IDS_BO_FILTER, "Business Objects (*.bo)|*.bo|All Files (*.*)|*.*||"), this);
    const CString strTitle = BoText(IDS_BO_LOAD_TITLE, "Load Business Object");
    // The dialog structure holds only a pointer to the title, so strTitle has to live until
    // DoModal returns.
    dialog.m_ofn.lpstrTitle = strTitle.GetString();
    if (dialog.DoModal() == IDOK)
        LoadFile(dialog.GetPathName());
}

void CDlgLoadBO::OnSaveFile()
{
    CFileDialog dialog(FALSE, ".bo", nullptr, OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       BoText(IDS_BO_FILTER, "Business Objects (*.bo)|*.bo|All Files (*.*)|*.*||"), this);
    const CString strTitle = BoText(IDS_BO_SAVE_TITLE, "Save Business Object");
    dialog.m_ofn.lpstrTitle = strTitle.GetString();
    // The result can be dropped, as SaveFile shows its own messages.
    if (dialog.DoModal() == IDOK)
        SaveFile(dialog.GetPathName());
}

// Gathers the selected names before the base call ends the dialog. A list from an earlier OK is
// replaced, and with no row selected the new one is empty rather than null. Outside search mode
// the names are left alone.
void CDlgLoadBO::OnOK()
{
    if (m_bSearchMode) {
        delete m_pSelectedNames;
        m_pSelectedNames = new CStringArray;
        for (HTREEITEM h = m_attributes.GetFirstSelectedItem(); h != nullptr; h = m_attributes.GetNextSelectedItem(h))
            m_pSelectedNames->Add(m_attributes.GetItemText(h));
    }
    CDialog::OnOK();
}

// Ends the dialog as cancelled; what was edited or loaded stays in the working object, so the
// return code is what tells the caller it was not confirmed.
void CDlgLoadBO::OnClose()
{
    EndDialog(IDCANCEL);
}

} // namespace relkeeper
