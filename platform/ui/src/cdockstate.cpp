/*
 * Moves the arrangement of a frame's dock bars between the window and the current user's registry.
 * GetDockState turns the layout into Qt's state bytes and SaveState stores them as one binary
 * value; LoadState and SetDockState take the way back. LoadBarState and SaveBarState chain the two
 * halves, with a CDockState as the carrier between them. An empty state stands for "no layout"
 * throughout.
 */
#include <afx/cdockstate.h>

#include <afx/cframewnd.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>
#include <win/registry.h>

#include "cwnd_p.h"

#include <QDockWidget>
#include <QMainWindow>

#include <map>

namespace {

// Bumped when the bytes' meaning changes; an older layout is then not applied.
constexpr int kLayoutVersion = 1;
constexpr const char* kLayoutValue = "Layout";

// Names the frame's bars by id, so that the same bars of another frame built
// the same way match: "Bar<id>", and "Bar<id>#<n>" for the n-th later bar of an id.
void NameBars(QMainWindow* main)
{
    // Counts the bars met so far per id: ids 5, 7, 5 become "Bar5", "Bar7", "Bar5#1". The suffix
    // follows child order, so bars sharing an id must be created in the same order each time.
    std::map<int, int> seen;
    for (QDockWidget* dock : main->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
        const int id = afxui::IdOf(dock);
        const int n = seen[id]++;
        dock->setObjectName(n == 0 ? QStringLiteral("Bar%1").arg(id) : QStringLiteral("Bar%1#%2").arg(id).arg(n));
    }
}

CString LayoutSection(LPCTSTR lpszProfileName)
{
    CString section = lpszProfileName ? lpszProfileName : "";
    section += "-Layout";
    return AfxProfileSectionPath(section);
}

} // namespace

// With key "K", application "A" and section "S" the path is "Software\K\A\S". Without an
// application object or name, AfxGetAppName supplies the third part.
CString AfxProfileSectionPath(LPCTSTR lpszSection)
{
    const CWinApp* app = AfxGetApp();
    CString path = "Software\\";
    path += app && app->m_pszRegistryKey ? app->m_pszRegistryKey : "";
    path += "\\";
    path += app && app->m_pszAppName ? app->m_pszAppName : AfxGetAppName();
    path += "\\";
    path += lpszSection ? lpszSection : "";
    return path;
}

CDockState::CDockState() = default;
CDockState::~CDockState() = default;

BOOL CDockState::LoadState(LPCTSTR lpszProfileName)
{
    // Cleared first, so that a failed load leaves an empty state and not the previous layout.
    m_data.clear();
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, LayoutSection(lpszProfileName), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;
    DWORD type = 0;
    DWORD size = 0;
    std::vector<unsigned char> data;
    // The first query passes no buffer and learns only type and size; the second fetches the
    // bytes.
    LONG rc = RegQueryValueExA(key, kLayoutValue, nullptr, &type, nullptr, &size);
    if (rc == ERROR_SUCCESS && type == REG_BINARY && size > 0) {
        data.resize(size);
        rc = RegQueryValueExA(key, kLayoutValue, nullptr, &type, data.data(), &size);
        data.resize(size);
    }
    RegCloseKey(key);
    // A value of another type or of zero length passes the query with ERROR_SUCCESS, so both are
    // tested again here.
    if (rc != ERROR_SUCCESS || type != REG_BINARY || data.empty())
        return FALSE;
    m_data = std::move(data);
    return TRUE;
}

BOOL CDockState::SaveState(LPCTSTR lpszProfileName) const
{
    HKEY key = nullptr;
    if (RegCreateKeyA(HKEY_CURRENT_USER, LayoutSection(lpszProfileName), &key) != ERROR_SUCCESS)
        return FALSE;
    const LONG rc = RegSetValueExA(key, kLayoutValue, 0, REG_BINARY, m_data.data(), static_cast<DWORD>(m_data.size()));
    const LONG flushed = RegCloseKey(key);
    return rc == ERROR_SUCCESS && flushed == ERROR_SUCCESS;
}

void CFrameWnd::GetDockState(CDockState& state) const
{
    state.Clear();
    QMainWindow* main = GetMainWindow();
    if (!main)
        return;
    // Qt's saveState and restoreState identify docks by object name, so the names must be set
    // before either call.
    NameBars(main);
    const QByteArray bytes = main->saveState(kLayoutVersion);
    state.m_data.assign(bytes.begin(), bytes.end());
}

BOOL CFrameWnd::SetDockState(const CDockState& state)
{
    QMainWindow* main = GetMainWindow();
    if (!main || state.IsEmpty())
        return FALSE;
    NameBars(main);
    // Qt checks the bytes and applies nothing when they do not read back whole.
    const QByteArray bytes(reinterpret_cast<const char*>(state.m_data.data()),
                           static_cast<qsizetype>(state.m_data.size()));
    return main->restoreState(bytes, kLayoutVersion) ? TRUE : FALSE;
}

BOOL CFrameWnd::LoadBarState(LPCTSTR lpszProfileName)
{
    CDockState state;
    return state.LoadState(lpszProfileName) && SetDockState(state);
}

BOOL CFrameWnd::SaveBarState(LPCTSTR lpszProfileName) const
{
    CDockState state;
    GetDockState(state);
    // An empty state is not written, so a layout stored earlier survives.
    return !state.IsEmpty() && state.SaveState(lpszProfileName);
}
