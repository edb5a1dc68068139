// CUtilFunc: tools configuration file, stored passwords, collection helpers,
// transaction level names and path helpers.
#include <utils/utilfunc.h>

#include <utils/stdutils.h>
#include <utils/utilscommon.h>

#if SUITE_EARLIER_GENERATION
// The earlier generation stores passwords through the current library's
// codec (its header spelled so that the generation keeps it current).
#include "utils/utilfunc.h"
#else
#include "passwordcodec.h"
#endif

#include <afx/cexception.h>
#include <afx/cfile.h>
#include <win/crt.h>
#include <win/fileapi.h>
#include <win/profile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

#if !SUITE_EARLIER_GENERATION
char* HeapCopy(const char* psz)
{
    return ::strdup(psz ? psz : "");
}
#endif

} // namespace

// ---- transaction levels -------------------------------------------------------------

int CUtilFunc::isolation_str2int(const CString& str)
{
    for (int level = 0; level < TRANSACTION_LEVEL_COUNT; ++level)
        if (str == TRANSACTION_LEVEL_NAMES[level])
            return level;
    return 0;
}

// ---- tools configuration file -------------------------------------------------------

#if !SUITE_EARLIER_GENERATION
CString CUtilFunc::GetToolsConfigureFilePath()
{
    static const CString path = [] {
        const std::string folder = AfxGetProgramFolder();
        return folder.empty() ? CString() : CString(folder + TOOLS_CONFIG_FILE_NAME);
    }();
    return path;
}
#endif

#if !SUITE_EARLIER_GENERATION
unsigned long CUtilFunc::GetToolsCfgProperty(const CString& strSection, const CString& strKey,
                                             const CString& strDefault, CString& strValue)
{
    const CString path = GetToolsConfigureFilePath();
    if (path.IsEmpty()) {
        strValue = strDefault;
        return static_cast<unsigned long>(strValue.GetLength());
    }
    constexpr DWORD kCfgValueBuffer = 1024;
    std::vector<char> buf(kCfgValueBuffer, '\0');
    const DWORD n = GetPrivateProfileStringA(strSection, strKey, strDefault, buf.data(), kCfgValueBuffer, path);
    strValue = CString(buf.data(), static_cast<int>(n));
    return n;
}
#endif

#if !SUITE_EARLIER_GENERATION
int CUtilFunc::SetToolsCfgProperty(const CString& strSection, const CString& strKey, const CString& strValue)
{
    const CString path = GetToolsConfigureFilePath();
    if (path.IsEmpty())
        return 0;
    return WritePrivateProfileStringA(strSection, strKey, strValue, path);
}
#endif

// ---- stored passwords ---------------------------------------------------------------

#if SUITE_EARLIER_GENERATION
CString CUtilFunc::encode_string(const CString& strPassword)
{
    return ::CUtilFunc::encode_string(strPassword);
}

bool CUtilFunc::decode_string(const CString& strStored, CString& strPassword)
{
    return ::CUtilFunc::decode_string(strStored, strPassword);
}
#else
CString CUtilFunc::encode_string(const CString& strPassword)
{
    return passwordcodec::Encode(strPassword);
}

bool CUtilFunc::decode_string(const CString& strStored, CString& strPassword)
{
    const passwordcodec::DecodeResult r = passwordcodec::Decode(strStored);
    strPassword = r.ok ? CString(r.password) : CString();
    return r.ok;
}
#endif

// ---- collections --------------------------------------------------------------------

void CUtilFunc::mapstr_copy(CMapStringToString& dest, const CMapStringToString& src)
{
    CString key;
    CString value;
    for (POSITION pos = src.GetStartPosition(); pos != nullptr;) {
        src.GetNextAssoc(pos, key, value);
        dest.SetAt(key, value);
    }
}

void CUtilFunc::mapptr_copy(CMapStringToPtr& dest, const CMapStringToPtr& src)
{
    CString key;
    void* value = nullptr;
    for (POSITION pos = src.GetStartPosition(); pos != nullptr;) {
        src.GetNextAssoc(pos, key, value);
        dest.SetAt(key, value);
    }
}

void CUtilFunc::mapstr_subtract(const CMapStringToString& a, const CMapStringToString& b, CMapStringToString& result)
{
    result.RemoveAll();
    CString key;
    CString value;
    CString ignored;
    for (POSITION pos = a.GetStartPosition(); pos != nullptr;) {
        a.GetNextAssoc(pos, key, value);
        if (!b.Lookup(key, ignored))
            result.SetAt(key, value);
    }
}

void CUtilFunc::arraystr_subtract(const CArray<CString>& a, const CArray<CString>& b, CArray<CString>& result)
{
    const CString* bBegin = b.GetData();
    const CString* bEnd = bBegin + b.GetSize();
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (std::find(bBegin, bEnd, a[i]) == bEnd)
            result.Add(a[i]);
}

// ---- browser, help files and paths -------------------------------------------------

int CUtilFunc::BrowseHtml(const CString& strPage)
{
    return CStdUtils::BrowseHtml(strPage) ? 1 : 0;
}

void CUtilFunc::FixHelpFileName(CString& str)
{
    // Only the first two words of a topic title name its file.
    const int first = str.Find(' ');
    if (first >= 0) {
        const int second = str.Find(' ', first + 1);
        if (second >= 0)
            str.Truncate(second);
    }
    for (char c : {'/', '\\', ':'})
        str.Replace(c, '_');
    str.Remove(' ');
    for (char c : {'&', '<', '>'})
        str.Replace(c, '_');
}

#if !SUITE_EARLIER_GENERATION
void CUtilFunc::splitpath(const char* pszPath, char** ppszDrive, char** ppszDir, char** ppszName, char** ppszExt)
{
    const std::size_t size = std::strlen(pszPath ? pszPath : "") + 1;
    std::vector<char> drive(std::max<std::size_t>(size, _MAX_DRIVE), '\0');
    std::vector<char> dir(std::max<std::size_t>(size, _MAX_DIR), '\0');
    std::vector<char> name(std::max<std::size_t>(size, _MAX_FNAME), '\0');
    std::vector<char> ext(std::max<std::size_t>(size, _MAX_EXT), '\0');
    _splitpath(pszPath ? pszPath : "", drive.data(), dir.data(), name.data(), ext.data());
    if (ppszDrive)
        *ppszDrive = HeapCopy(drive.data());
    if (ppszDir)
        *ppszDir = HeapCopy(dir.data());
    if (ppszName)
        *ppszName = HeapCopy(name.data());
    if (ppszExt)
        *ppszExt = HeapCopy(ext.data());
}
#endif

#if !SUITE_EARLIER_GENERATION
bool CUtilFunc::IsFileAvailable(const CString& strPath)
{
    try {
        CFile file;
        if (!file.Open(strPath, CFile::modeReadWrite | CFile::shareDenyNone))
            return false;
        file.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}
#endif
