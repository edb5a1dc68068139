// Module handles and module file names. As on Windows, an HMODULE is the
// address at which the module (program or shared library) is loaded.
#include <win/fileapi.h>

#include "errnomap.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

using win_internal::FailWith;

namespace {

// Maps between module names, addresses, handles and file paths by asking the dynamic loader each
// time, with no table kept here. A lookup by name sends a ModuleSearch through dl_iterate_phdr to
// FindModule, which fills in the load base; a lookup by address uses dladdr. Both must yield the
// same base for a module, because GetModuleFileNameA compares handles with dladdr's answer. The
// program's own path comes from /proc/self/exe instead.
struct ModuleSearch {
    const char* name = nullptr; // null: the program itself (the first entry)
    HMODULE found = nullptr;
};

// The lowest loaded address of an object: its ELF header, as dladdr reports it.
HMODULE LoadBase(const dl_phdr_info* info)
{
    ElfW(Addr) lowest = ~ElfW(Addr)(0);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type == PT_LOAD && info->dlpi_phdr[i].p_vaddr < lowest)
            lowest = info->dlpi_phdr[i].p_vaddr;
    }
    if (lowest == ~ElfW(Addr)(0))
        lowest = 0;
    // dlpi_addr is only the offset added to the addresses in the file, so the lowest segment must
    // be added, rounded down to 4 KB. With offset 0 and a lowest segment at 0x400040 the base is
    // 0x400000.
    return reinterpret_cast<HMODULE>(info->dlpi_addr + (lowest & ~ElfW(Addr)(0xFFF)));
}

// A nonzero result ends the walk of dl_iterate_phdr; 0 moves on to the next object.
int FindModule(dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<ModuleSearch*>(data);
    if (!search->name) {
        search->found = LoadBase(info);
        return 1; // the first object is the program
    }
    const char* path = info->dlpi_name;
    if (!path || !*path)
        return 0;
    const char* slash = std::strrchr(path, '/');
    const char* base = slash ? slash + 1 : path;
    // Matches are exact and case-sensitive: "libm.so.6" or its full path finds
    // "/usr/lib/libm.so.6", but "libm" does not.
    if (std::strcmp(base, search->name) == 0 || std::strcmp(path, search->name) == 0) {
        search->found = LoadBase(info);
        return 1;
    }
    return 0;
}

std::string ProgramPath()
{
    char buf[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length. A failure
    // gives an empty string, which callers must handle.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

HMODULE ProgramHandle()
{
    ModuleSearch search;
    dl_iterate_phdr(FindModule, &search);
    return search.found;
}

} // namespace

HMODULE GetModuleHandleA(LPCSTR lpModuleName)
{
    ModuleSearch search;
    search.name = lpModuleName;
    dl_iterate_phdr(FindModule, &search);
    if (!search.found)
        FailWith(ERROR_MOD_NOT_FOUND);
    return search.found;
}

BOOL GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule)
{
    if (!phModule)
        return FailWith(ERROR_INVALID_PARAMETER);
    *phModule = nullptr;
    if (!(dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)) {
        *phModule = GetModuleHandleA(lpModuleName);
        return *phModule ? TRUE : FALSE;
    }
    Dl_info info{};
    // The address may lie anywhere inside the module; dladdr finds the base.
    if (!dladdr(lpModuleName, &info) || !info.dli_fbase)
        return FailWith(ERROR_MOD_NOT_FOUND);
    *phModule = static_cast<HMODULE>(info.dli_fbase);
    return TRUE;
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    if (!lpFilename || nSize == 0) {
        FailWith(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::string path;
    if (!hModule || hModule == ProgramHandle()) {
        path = ProgramPath();
    } else {
        Dl_info info{};
        // An address inside a module is not enough here: it must be the load base itself.
        if (!dladdr(hModule, &info) || !info.dli_fname || info.dli_fbase != static_cast<void*>(hModule)) {
            FailWith(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        if (char* real = ::realpath(info.dli_fname, nullptr)) {
            path = real;
            std::free(real);
        } else {
            path = info.dli_fname;
        }
    }
    if (path.empty()) {
        FailWith(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    // Too small: cut to nSize - 1 chars, terminated, and report nSize.
    if (path.size() + 1 > nSize) {
        // For "/opt/app" and nSize 5 this stores "/opt" plus the NUL and returns 5. nSize is at
        // least 1 here, so the subtraction cannot wrap.
        std::memcpy(lpFilename, path.data(), nSize - 1);
        lpFilename[nSize - 1] = '\0';
        FailWith(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}

std::string AfxGetProgramFolder()
{
    const std::string path = ProgramPath();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/opt/app" gives "/opt"; a program directly in the root gives "/", not an empty string.
    return slash == 0 ? "/" : path.substr(0, slash);
}
