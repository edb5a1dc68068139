// Message boxes through one replaceable handler, and the application name
// that captions AfxMessageBox.
#include <afx/afxres.h>
#include <afx/msgbox.h>
#include <afx/msgboxcheck.h>
#include <win/fileapi.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <forward_list>
#include <mutex>
#include <span>
#include <string>

namespace {

struct HandlerSlot {
    std::mutex mutex;
    MessageBoxHandler handler = AfxDefaultMessageBoxHandler;
};

// Never destroyed, so boxes shown from static destructors still work.
HandlerSlot& Slot()
{
    static auto* slot = new HandlerSlot;
    return *slot;
}

struct AppNames {
    std::mutex mutex;
    std::forward_list<std::string> names; // every name handed out stays valid
    const char* current = nullptr;

    const char* Intern(std::string name)
    {
        const auto it = std::ranges::find(names, name);
        if (it != names.end())
            return it->c_str();
        names.push_front(std::move(name));
        return names.front().c_str();
    }
};

AppNames& Names()
{
    static auto* names = new AppNames;
    return *names;
}

std::string DefaultAppName()
{
    std::array<char, 4096> path{};
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    return std::filesystem::path(std::string(path.data(), std::min<std::size_t>(n, path.size()))).filename().string();
}

std::atomic<void (*)(const char*)> g_pfnBoxCheck{nullptr};

int ShowBox(const MessageBoxRequest& request)
{
    if (void (*pfnCheck)(const char*) = g_pfnBoxCheck.load())
        pfnCheck("a message box");
    MessageBoxHandler handler;
    {
        HandlerSlot& slot = Slot();
        std::lock_guard lock(slot.mutex);
        handler = slot.handler;
    }
    return handler(request); // unlocked: a handler may show boxes or swap handlers itself
}

// MFC's choice of icon for a box that names none.
UINT WithDefaultIcon(UINT type)
{
    if ((type & MB_ICONMASK) != 0)
        return type;
    switch (type & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL: return type | MB_ICONEXCLAMATION;
    case MB_YESNO:
    case MB_YESNOCANCEL: return type | MB_ICONQUESTION;
    default: return type;
    }
}

} // namespace

int AfxGetDefaultMessageBoxAnswer(UINT type)
{
    static constexpr std::array<int, 1> ok = {IDOK};
    static constexpr std::array<int, 2> okCancel = {IDOK, IDCANCEL};
    static constexpr std::array<int, 3> abortRetryIgnore = {IDABORT, IDRETRY, IDIGNORE};
    static constexpr std::array<int, 3> yesNoCancel = {IDYES, IDNO, IDCANCEL};
    static constexpr std::array<int, 2> yesNo = {IDYES, IDNO};
    static constexpr std::array<int, 2> retryCancel = {IDRETRY, IDCANCEL};

    std::span<const int> buttons = ok;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = okCancel; break;
    case MB_ABORTRETRYIGNORE: buttons = abortRetryIgnore; break;
    case MB_YESNOCANCEL: buttons = yesNoCancel; break;
    case MB_YESNO: buttons = yesNo; break;
    case MB_RETRYCANCEL: buttons = retryCancel; break;
    default: break; // MB_OK and types this layer does not know
    }
    const std::size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons[0];
}

int AfxDefaultMessageBoxHandler(const MessageBoxRequest& request)
{
    // One write per box, so boxes from several threads do not interleave.
    std::fprintf(stderr, "%s: %s\n", request.caption.GetString(), request.text.GetString());
    return AfxGetDefaultMessageBoxAnswer(request.type);
}

void AfxSetMessageBoxCheck(void (*pfnCheck)(const char* pszWhat))
{
    g_pfnBoxCheck.store(pfnCheck);
}

MessageBoxHandler AfxSetMessageBoxHandler(MessageBoxHandler handler)
{
    if (!handler)
        handler = AfxDefaultMessageBoxHandler;
    HandlerSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    std::swap(slot.handler, handler);
    return handler;
}

int MessageBoxA(HWND hWnd, const char* pszText, const char* pszCaption, UINT uType)
{
    return ShowBox(MessageBoxRequest{hWnd, CString(pszText), CString(pszCaption ? pszCaption : "Error"), uType, 0});
}

int AfxMessageBox(const char* pszText, UINT nType, UINT nIDHelp)
{
    return ShowBox(
        MessageBoxRequest{nullptr, CString(pszText), CString(AfxGetAppName()), WithDefaultIcon(nType), nIDHelp});
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    AfxLoadString(nIDPrompt, text); // a missing string shows an empty box, as MFC does
    if (nIDHelp == static_cast<UINT>(-1))
        nIDHelp = nIDPrompt;
    return AfxMessageBox(text.GetString(), nType, nIDHelp);
}

const char* AfxGetAppName()
{
    AppNames& names = Names();
    std::lock_guard lock(names.mutex);
    if (!names.current)
        names.current = names.Intern(DefaultAppName());
    return names.current;
}

void AfxSetAppName(const char* pszAppName)
{
    AppNames& names = Names();
    std::lock_guard lock(names.mutex);
    names.current = names.Intern(pszAppName ? std::string(pszAppName) : DefaultAppName());
}
