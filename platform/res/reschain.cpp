// The process-wide chain of loaded resource libraries, the current resource
// handle, and lookups along the chain.
#include "reschain.h"

#include "resmodule.h"

#include <win/fileapi.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <vector>

namespace {

using res_internal::ResourceModule;

// One entry per distinct file. The entry owns its module, so erasing it also ends the resource
// data found through it; moving it within the vector leaves the module where it is.
struct LoadedLibrary {
    HINSTANCE handle;
    std::string key; // canonical path: the same file loads once
    int references;
    std::unique_ptr<ResourceModule> module;
};

// Library handles are small numbers that are never reused, so a stale handle
// finds nothing instead of a library loaded later. They cannot meet module
// handles, which are load addresses of mapped programs and shared objects.
HINSTANCE MakeHandle(std::uintptr_t serial)
{
    // Serial 1 gives 0x10 and serial 2 gives 0x20. Counting starts at 1 because a null handle
    // stands for the chain search.
    return reinterpret_cast<HINSTANCE>(serial << 4);
}

// The program's own module holds no resources: asking it means asking the chain.
bool SearchesChain(HINSTANCE h)
{
    return h == nullptr || h == AfxGetInstanceHandle();
}

// Find and Search do not lock: the caller holds the mutex across the call and for as long as it
// uses the returned library pointer. Locking inside them would deadlock, as std::mutex is not
// recursive.
struct LibraryChain {
    std::mutex mutex;
    std::vector<LoadedLibrary> libraries; // load order
    HINSTANCE current = nullptr;
    std::uintptr_t nextSerial = 1;

    // The pointer goes into the vector, so a later push_back or erase invalidates it.
    LoadedLibrary* Find(HINSTANCE h)
    {
        const auto it = std::ranges::find(libraries, h, &LoadedLibrary::handle);
        return it == libraries.end() ? nullptr : &*it;
    }

    // Current handle first, then the chain; the library that has (type, id).
    std::pair<const LoadedLibrary*, const ResourceEntry*> Search(ResourceType type, UINT id)
    {
        // A null or stale current handle matches no library, and the search falls through to plain
        // load order.
        if (const LoadedLibrary* first = Find(current)) {
            if (const ResourceEntry* e = first->module->Find(type, id))
                return {first, e};
        }
        for (const LoadedLibrary& lib : libraries) {
            // Already searched above without success.
            if (lib.handle == current)
                continue;
            if (const ResourceEntry* e = lib.module->Find(type, id))
                return {&lib, e};
        }
        return {nullptr, nullptr};
    }
};

// Never destroyed: lookups from other static destructors stay safe at exit.
LibraryChain& Chain()
{
    static auto* chain = new LibraryChain;
    return *chain;
}

// Only s is lowered, so suffix must be given in lower case: "X.DLL" matches ".dll", but a suffix
// of ".DLL" would match nothing.
bool EndsWithNoCase(const std::string& s, std::string_view suffix)
{
    return s.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), s.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// "X.dll" -> "X.res", relative -> beside the program.
std::filesystem::path ResolveLibraryPath(const char* pszPath)
{
    // For example "lang/../De.DLL" becomes "De.res" in the program's folder: the suffix is swapped
    // first, then the folder is prepended and the ".." folded away.
    std::string name(pszPath);
    if (EndsWithNoCase(name, ".dll"))
        name.replace(name.size() - 4, 4, ".res");
    std::filesystem::path path(name);
    if (path.is_relative())
        path = std::filesystem::path(AfxGetProgramFolder()) / path;
    return path.lexically_normal();
}

} // namespace

namespace res_internal {

// Tells an unknown handle from a missing resource through its result rather than SetLastError; out
// changes only when the result is Found.
Lookup CopyResource(HINSTANCE hInst, ResourceType type, UINT id, std::string& out)
{
    LibraryChain& chain = Chain();
    std::lock_guard lock(chain.mutex);
    const ResourceEntry* entry = nullptr;
    if (SearchesChain(hInst)) {
        entry = chain.Search(type, id).second;
    } else {
        const LoadedLibrary* lib = chain.Find(hInst);
        if (!lib)
            return Lookup::BadHandle;
        entry = lib->module->Find(type, id);
    }
    if (!entry)
        return Lookup::NotFound;
    // The explicit size keeps zero bytes inside binary payloads; an empty payload still counts as
    // Found.
    out.assign(reinterpret_cast<const char*>(entry->data), entry->size);
    return Lookup::Found;
}

} // namespace res_internal

HINSTANCE AfxLoadResourceLibrary(const char* pszPath)
{
    if (pszPath == nullptr || *pszPath == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::filesystem::path path = ResolveLibraryPath(pszPath);
    std::error_code ec;
    // Resolves links and ".." so that different spellings of one file share a key, and accepts a
    // file that does not exist. If it fails, the normalized path serves as the key.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
    const std::string key = (ec ? path : canonical).string();

    LibraryChain& chain = Chain();
    // Held from the key lookup to the push_back; otherwise two threads could both miss the key and
    // load the same file twice.
    std::lock_guard lock(chain.mutex);
    const auto loaded = std::ranges::find(chain.libraries, key, &LoadedLibrary::key);
    if (loaded != chain.libraries.end()) {
        // A repeated load returns the same handle, and each successful load needs its own
        // AfxFreeResourceLibrary.
        ++loaded->references;
        return loaded->handle;
    }
    DWORD error = ERROR_SUCCESS;
    auto module = ResourceModule::Load(path.string(), &error);
    if (!module) {
        SetLastError(error);
        return nullptr;
    }
    // Taken only after the load succeeded, so a failed load uses up no serial.
    const HINSTANCE handle = MakeHandle(chain.nextSerial++);
    chain.libraries.push_back(LoadedLibrary{handle, key, 1, std::move(module)});
    return handle;
}

BOOL AfxFreeResourceLibrary(HINSTANCE hInst)
{
    LibraryChain& chain = Chain();
    std::lock_guard lock(chain.mutex);
    LoadedLibrary* lib = chain.Find(hInst);
    if (!lib) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // After two loads of one file, the first free only lowers the count to 1; the second removes
    // the library.
    if (--lib->references == 0) {
        if (chain.current == hInst)
            chain.current = nullptr;
        // Leaves lib dangling, so nothing may use it after this. The lambda compares with the
        // copied handle instead.
        std::erase_if(chain.libraries, [hInst](const LoadedLibrary& l) { return l.handle == hInst; });
    }
    return TRUE;
}

HMODULE LoadLibraryA(const char* pszPath)
{
    if (pszPath == nullptr || *pszPath == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // "Lang" becomes "Lang.res" and "Lang.dll" is mapped to its .res later, while "Lang.v2"
    // already has an extension, gets nothing added and is refused.
    std::string name(pszPath);
    if (std::filesystem::path(name).extension().empty())
        name += ".res"; // Windows adds ".dll" to a bare module name
    if (!EndsWithNoCase(name, ".dll") && !EndsWithNoCase(name, ".res")) {
        SetLastError(ERROR_MOD_NOT_FOUND); // only resource libraries load on this platform
        return nullptr;
    }
    return AfxLoadResourceLibrary(name.c_str());
}

// Handles from LoadLibraryA and AfxLoadResourceLibrary share one reference count, so either free
// function releases them.
BOOL FreeLibrary(HMODULE hModule)
{
    return AfxFreeResourceLibrary(hModule);
}

HINSTANCE AfxGetResourceHandle()
{
    LibraryChain& chain = Chain();
    std::lock_guard lock(chain.mutex);
    return chain.current;
}

// Stores the handle without looking it up; one that names no loaded library just gives no library
// priority in Search.
void AfxSetResourceHandle(HINSTANCE hInst)
{
    LibraryChain& chain = Chain();
    std::lock_guard lock(chain.mutex);
    chain.current = hInst;
}

HINSTANCE AfxGetInstanceHandle()
{
    // Asked once and cached. SearchesChain calls this with the chain locked, so it must not take
    // that lock.
    static const HINSTANCE program = GetModuleHandleA(nullptr);
    return program;
}

// The lock ends with the call, so the returned entry is usable only while its library stays
// loaded; CopyResource is the variant that copies the bytes under the lock.
const ResourceEntry* AfxFindResource(HINSTANCE hInst, ResourceType type, UINT nID)
{
    LibraryChain& chain = Chain();
    std::lock_guard lock(chain.mutex);
    const ResourceEntry* entry = nullptr;
    if (SearchesChain(hInst)) {
        entry = chain.Search(type, nID).second;
    } else if (const LoadedLibrary* lib = chain.Find(hInst)) {
        entry = lib->module->Find(type, nID);
    } else {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!entry)
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return entry;
}

// Names the library that a chain search would take the resource from. Unlike AfxFindResource, a
// miss returns null without setting the last error.
HINSTANCE AfxFindResourceHandle(ResourceType type, UINT nID)
{
    LibraryChain& chain = Chain();
    std::lock_guard lock(chain.mutex);
    const LoadedLibrary* lib = chain.Search(type, nID).first;
    return lib ? lib->handle : nullptr;
}
