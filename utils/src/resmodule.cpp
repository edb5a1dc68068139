// A module's own resource library: loaded on first use, its strings and the
// one rule for inserts.
#include <utils/resmodule.h>

#include <afx/afxres.h>
#include <afx/msgbox.h>

#include <map>
#include <mutex>
#include <string>

namespace {

// The libraries asked for so far, by file name, with their handles (null for
// one that could not be loaded, so that its warning is shown once). Shared by
// every module of the process: two modules naming the same library get the
// same handle.
struct LoadedModules {
    std::mutex mutex;
    std::map<std::string, HINSTANCE, std::less<>> handles;
};

// Never destroyed: static destructors of other libraries may still load strings.
LoadedModules& Modules()
{
    static auto* modules = new LoadedModules;
    return *modules;
}

} // namespace

CString FormatInserts(const CString& strText, std::initializer_list<CString> inserts)
{
    const std::string& text = strText.str();
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const size_t nInsert = static_cast<size_t>(text[i + 1] - '1');
            if (nInsert < inserts.size()) {
                result += std::data(inserts)[nInsert].str();
                ++i;
                continue;
            }
        }
        result += text[i];
    }
    return CString(result.c_str());
}

HINSTANCE CResModule::GetHandle() const
{
    LoadedModules& modules = Modules();
    {
        std::lock_guard lock(modules.mutex);
        if (const auto it = modules.handles.find(m_pszLibrary); it != modules.handles.end())
            return it->second;
    }
    // Loaded, and the warning shown, outside the lock: the box may run a
    // dialog that asks for resources of its own.
    HINSTANCE hLoaded = LoadResourceDll(m_pszLibrary);
    std::unique_lock lock(modules.mutex);
    const auto [it, bInserted] = modules.handles.emplace(m_pszLibrary, hLoaded);
    if (bInserted && hLoaded == nullptr) {
        lock.unlock();
        MessageBoxA(nullptr, m_pszLibrary, "Warning", MB_OK | MB_ICONERROR);
    }
    return it->second;
}

CString CResModule::LoadString(UINT nId) const
{
    CString strText;
    HINSTANCE hModule = GetHandle();
    if (hModule != nullptr && strText.LoadString(hModule, nId))
        return strText;
    return DllLoadString(nId);
}

CString CResModule::Format(UINT nId, std::initializer_list<CString> inserts) const
{
    return FormatInserts(LoadString(nId), inserts);
}

CResScope::CResScope(const CResModule& module) : CResSwap(AfxGetResourceHandle())
{
    if (HINSTANCE hModule = module.GetHandle())
        AfxSetResourceHandle(hModule);
}
