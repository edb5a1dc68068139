// The document, the idle view, the placeholder view and the preferences.
#include <monitorapp/cmonitordoc.h>

#include <monitorapp/cmainframe.h>

#include "monitorres.h"

#include <monitor/crzobj.h>

#include <utils/resourcedll.h>

#include <win/registry.h>

#include <cstring>

namespace monitor {

// ---- the document ----

IMPLEMENT_DYNCREATE(CMonitorDoc, CDocument)

CMonitorDoc::CMonitorDoc() = default;

CMonitorDoc::~CMonitorDoc() = default;

// The title comes after the base class has set up the document; Disconnect later puts the same
// text back.
BOOL CMonitorDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    SetTitle(DllLoadString(IDS_DOC_TITLE));
    return TRUE;
}

// An object of another kind is stored as null. The document only borrows the pointer and does not
// delete the object.
void CMonitorDoc::SetCollaboration(CRZObj* pObject)
{
    m_pCollaboration = pObject != nullptr && pObject->IsCollaboration() ? pObject : nullptr;
}

// The kind is asked again at each read, so the stored object must still exist; whoever ends the
// session has to clear the pointer first, as Disconnect does.
CRZObj* CMonitorDoc::GetCollaboration() const
{
    return m_pCollaboration != nullptr && m_pCollaboration->IsCollaboration() ? m_pCollaboration : nullptr;
}

void CMonitorDoc::SetConnector(CRZObj* pObject)
{
    m_pConnector = pObject != nullptr && pObject->IsConnector() ? pObject : nullptr;
}

// ---- the idle view and the placeholder ----

IMPLEMENT_DYNCREATE(CMonitorView, CFormView)

CMonitorView::CMonitorView() : CFormView(IDD_MONITOR_FORM) {}

void CMonitorView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RecalcLayout();
}

// ---- the preferences ----

namespace {

// One key under the current user, used for both loading and saving.
constexpr const char* kPreferencesKey = "Software\\Orrisant\\Common\\Preferences";

} // namespace

// The position in this table is the index into m_values, m_loaded and m_present, so a new entry
// needs kCount raised with it. Too many entries do not compile; too few leave empty ones at the
// end.
const std::array<CUserPref::Value, CUserPref::kCount>& CUserPref::Values()
{
    static const std::array<Value, kCount> s_values = {{{"DoDelTempl", 0},
                                                        {"DoDelCollab", 0},
                                                        {"DoDelBODef", 0},
                                                        {"DoDelConn", 0},
                                                        {"DoDelMap", 0},
                                                        {"DoDelRel", 0},
                                                        {"DoDelSch", 0},
                                                        {"grdDDOn", 1},
                                                        {"tmFmt", 0},
                                                        {"ColabSort", 1}}};
    return s_values;
}

// Get therefore answers with the defaults even before LoadPreferences has run.
CUserPref::CUserPref()
{
    for (int i = 0; i < kCount; ++i)
        m_values[i] = m_loaded[i] = Values()[i].nDefault;
}

// A missing key, a missing value or one of another type gives the default and is remembered as not
// present. If "grdDDOn" is missing, it becomes 1 with m_present false, which SavePreferences uses
// later.
void CUserPref::LoadPreferences()
{
    HKEY key = nullptr;
    const bool bOpen = RegOpenKeyExA(HKEY_CURRENT_USER, kPreferencesKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
    for (int i = 0; i < kCount; ++i) {
        DWORD value = 0;
        // Reset for each value, because the query overwrites it with the size found. Data longer
        // than four bytes makes the query fail and so counts as missing.
        DWORD size = sizeof value;
        DWORD type = 0;
        m_present[i] = bOpen &&
                       RegQueryValueExA(key, Values()[i].pszName, nullptr, &type, reinterpret_cast<LPBYTE>(&value),
                                        &size) == ERROR_SUCCESS &&
                       type == REG_DWORD;
        m_values[i] = m_loaded[i] = m_present[i] ? static_cast<int>(value) : Values()[i].nDefault;
    }
    if (bOpen)
        RegCloseKey(key);
}

// Returns false when there was nothing to write or the key could not be opened for writing. The
// first loop decides what to write, the second writes it.
bool CUserPref::SavePreferences()
{
    // Only what this run changed is written, and a default for a value that
    // is still missing: a value another tool wrote while the program ran
    // (one that was missing at start among them) stays as that tool left it.
    std::array<bool, kCount> write{};
    HKEY current = nullptr;
    const bool bOpen = RegOpenKeyExA(HKEY_CURRENT_USER, kPreferencesKey, 0, KEY_READ, &current) == ERROR_SUCCESS;
    bool bChanged = false;
    for (int i = 0; i < kCount; ++i) {
        // If "tmFmt" was loaded as 0 and set to 1, it is written. If "ColabSort" was missing at
        // start and left alone, the registry is asked again: still missing, its default 1 is
        // written; there by now, in whatever type, it is left.
        if (m_values[i] != m_loaded[i]) {
            write[i] = true;
        } else if (!m_present[i]) {
            DWORD value = 0;
            DWORD size = sizeof value;
            DWORD type = 0;
            const bool bThere = bOpen && RegQueryValueExA(current, Values()[i].pszName, nullptr, &type,
                                                          reinterpret_cast<LPBYTE>(&value), &size) == ERROR_SUCCESS;
            write[i] = !bThere;
        }
        bChanged = bChanged || write[i];
    }
    if (bOpen)
        RegCloseKey(current);
    // Leaves before the create call, so an unchanged run does not open the key for writing.
    if (!bChanged)
        return false;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kPreferencesKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    for (int i = 0; i < kCount; ++i) {
        if (!write[i])
            continue;
        const DWORD value = static_cast<DWORD>(m_values[i]);
        RegSetValueExA(key, Values()[i].pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        // The written state becomes the new baseline, so a second save without further changes
        // finds nothing to do.
        m_present[i] = true;
        m_loaded[i] = m_values[i];
    }
    RegFlushKey(key);
    RegCloseKey(key);
    return true;
}

// Names are compared exactly. An unknown name gives 0, which callers cannot tell from a stored 0.
int CUserPref::Get(const char* pszName) const
{
    for (int i = 0; i < kCount; ++i)
        if (std::strcmp(Values()[i].pszName, pszName) == 0)
            return m_values[i];
    return 0;
}

// Changes the value in memory only; it reaches the registry with SavePreferences, which
// ExitInstance calls. An unknown name is ignored.
void CUserPref::Set(const char* pszName, int nValue)
{
    for (int i = 0; i < kCount; ++i)
        if (std::strcmp(Values()[i].pszName, pszName) == 0)
            m_values[i] = nValue;
}

} // namespace monitor
