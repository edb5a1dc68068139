// A module's own resource library, named once, loaded on first use: its
// handle, its strings with inserts, and a scope that makes it the current
// resource handle around a dialog, a menu or a string load.
//
// A library or program names its resource library in one line of its private
// header:
//     inline constexpr CResModule kTablesResources("MapwrightTablesRes.dll");
// its strings by a name of its own:
//     inline constexpr auto TablesString = ResString<kTablesResources>;
// and a scope that swaps it in:
//     using CTablesResources = CResScopeOf<kTablesResources>;
#pragma once

#include <utils/resourcedll.h>

#include <utilscore/utilscore_export.h>
#include <afx/cstring.h>
#include <win/wintypes.h>

#include <initializer_list>

// Puts the inserts into a text the MFC way: "%1" to "%9" stand for the first
// to the ninth insert; the inserted texts are not looked at again; a marker
// without its insert, and every other '%', stand as written.
UTILSCORE_EXPORT CString FormatInserts(const CString& strText, std::initializer_list<CString> inserts);

class UTILSCORE_EXPORT CResModule {
public:
    constexpr explicit CResModule(const char* pszLibrary) : m_pszLibrary(pszLibrary) {}

    // The library's file name, e.g. "MapwrightTablesRes.dll".
    const char* GetLibrary() const { return m_pszLibrary; }

    // The library's handle. The first call in the process loads it from the
    // user's locale folder, else from "ENU_USA/", without changing the current
    // resource handle; when neither loads it shows the "Warning" box naming the
    // library (once) and every call returns null. The library stays loaded.
    HINSTANCE GetHandle() const;

    // String nId of the library; when the library is missing or has no such
    // string, the current resource handle and the chain of loaded libraries
    // (DllLoadString); empty when none has it.
    CString LoadString(UINT nId) const;

    // String nId with the inserts put in (FormatInserts).
    CString Format(UINT nId, std::initializer_list<CString> inserts) const;

private:
    const char* m_pszLibrary;
};

// Makes a module's resource library the current resource handle for the
// scope's lifetime (the handle in force stays when the library is missing) and
// puts back the handle that was current before. Scopes nest like CResSwap.
class UTILSCORE_EXPORT CResScope : public CResSwap {
public:
    explicit CResScope(const CResModule& module);
    CResScope(const CResScope&) = delete;
    CResScope& operator=(const CResScope&) = delete;
};

// A module's handle, strings and strings with inserts, as functions of the
// module's own names:
//     inline constexpr auto TablesString = ResString<kTablesResources>;
template <const CResModule& Module> HINSTANCE ResHandle()
{
    return Module.GetHandle();
}
template <const CResModule& Module> CString ResString(UINT nId)
{
    return Module.LoadString(nId);
}
template <const CResModule& Module> CString ResFormat(UINT nId, std::initializer_list<CString> inserts)
{
    return Module.Format(nId, inserts);
}

// The scope of one module, for a name of its own: CResScopeOf<kXxxResources>.
template <const CResModule& Module> class CResScopeOf : public CResScope {
public:
    CResScopeOf() : CResScope(Module) {}
};
