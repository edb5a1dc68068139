// CUtilFunc: static helpers every tool uses: object name validation, the
// tools configuration file, stored passwords, collection helpers and paths.
// The list control and bitmap helpers belong to Utils (window layer), the
// rest to UtilsCore.
#pragma once

#include <utils/utils_export.h>
#include <utilscore/utilscore_export.h>

#include <afx/cmapstringtoptr.h>
#include <afx/cmapstringtostring.h>
#include <afx/carray.h>
#include <afx/cstring.h>
#include <srvlink/qvobjtype.h>
#include <utils/dibtypes.h>
#include <win/wintypes.h>

class CListCtrl;
class CWnd;

// One name rule: five (key, value) pairs in the order "Start Character",
// "Valid Characters", "Invalid Characters", "Reserved Names", "Max Len".
// Values may refer to another rule's value of the same key as "$NAME$".
struct ValidateObject {
    const char* pairs[5][2];
};

// Result codes of CUtilFunc::IsValidXmlName (the position of a bad character
// is in the high 16 bits of XMLNAME_BAD_CHARACTER results).
enum : unsigned long {
    XMLNAME_VALID = 0,
    XMLNAME_EMPTY = 1,
    XMLNAME_BAD_START = 2,
    XMLNAME_BAD_CHARACTER = 3,
};

class CUtilFunc {
public:
    // 1 when pszName is acceptable for an object of that kind, else 0; the
    // reason is shown in a box when nShow is not 0 and stored in pstrError.
    UTILSCORE_EXPORT static int ValidateName(_E_QvObjType eType, const char* pszName, int nShow = 1,
                                             CString* pstrError = nullptr);
    // The same checks with the rules of business object attributes,
    // connector and template properties, and comments.
    UTILSCORE_EXPORT static int ValidateBOAttribute(const char* pszName, int nShow = 1, CString* pstrError = nullptr);
    UTILSCORE_EXPORT static int ValidateConnectorPropertyName(const char* pszName, int nShow = 1,
                                                              CString* pstrError = nullptr);
    UTILSCORE_EXPORT static int ValidateTemplatePropertyName(const char* pszName, int nShow = 1,
                                                             CString* pstrError = nullptr);
    UTILSCORE_EXPORT static int ValidateComments(const char* pszName, int nShow = 1, CString* pstrError = nullptr);

    // Letter first, then letters, digits or "_" (empty passes); a box tells why not.
    UTILSCORE_EXPORT static int IsAlphanumeric(const CString& str);
    // As IsAlphanumeric, but the first character may also be a digit.
#if !SUITE_EARLIER_GENERATION
    UTILSCORE_EXPORT static int IsValidTemplateProperty(const CString& str);
#endif
    // 1 when every character is a letter, digit or "_" (empty passes).
    UTILSCORE_EXPORT static int is_name_alphanumeric(const CString& str);
    // 1 when every character is a decimal digit (empty passes).
    UTILSCORE_EXPORT static int is_all_digits(const CString& str);
#if !SUITE_EARLIER_GENERATION
    // XMLNAME_* code for the trimmed text.
    UTILSCORE_EXPORT static unsigned long IsValidXmlName(CString str);
#endif
    // Transaction level number of its name (0 for unknown names).
    UTILSCORE_EXPORT static int isolation_str2int(const CString& str);

    // The earlier generation has no tools configuration file.
#if !SUITE_EARLIER_GENERATION
    // <program folder>/zttools.cfg, computed once.
    UTILSCORE_EXPORT static CString GetToolsConfigureFilePath();
    // Reads key of section of the tools configuration file (strDefault when
    // missing) into strValue; returns the value's length.
    UTILSCORE_EXPORT static unsigned long GetToolsCfgProperty(const CString& strSection, const CString& strKey,
                                                              const CString& strDefault, CString& strValue);
    // Writes key of section of the tools configuration file; non-zero on success.
    UTILSCORE_EXPORT static int SetToolsCfgProperty(const CString& strSection, const CString& strKey,
                                                    const CString& strValue);
#endif

    // Seals a password for the registry profile: a text of decimal digits only
    // (empty when no per-user key is available).
    UTILSCORE_EXPORT static CString encode_string(const CString& strPassword);
    // Opens a stored password in any form this suite has written; false when
    // the text is not one (strPassword is then empty).
    UTILSCORE_EXPORT static bool decode_string(const CString& strStored, CString& strPassword);

    // Sets every key of src to its value in dest.
    UTILSCORE_EXPORT static void mapstr_copy(CMapStringToString& dest, const CMapStringToString& src);
    UTILSCORE_EXPORT static void mapptr_copy(CMapStringToPtr& dest, const CMapStringToPtr& src);
    // result = the entries of a whose keys are not keys of b.
    UTILSCORE_EXPORT static void mapstr_subtract(const CMapStringToString& a, const CMapStringToString& b,
                                                 CMapStringToString& result);
    // Appends to result every element of a that equals no element of b.
    UTILSCORE_EXPORT static void arraystr_subtract(const CArray<CString>& a, const CArray<CString>& b,
                                                   CArray<CString>& result);

    // Opens <program folder><strPage> in the web browser; non-zero on success.
    UTILSCORE_EXPORT static int BrowseHtml(const CString& strPage);
    // Turns a topic title into a help file name (see the implementation notes).
    UTILSCORE_EXPORT static void FixHelpFileName(CString& str);
#if !SUITE_EARLIER_GENERATION
    // Splits a path; each wanted part is a new heap text the caller frees with free().
    UTILSCORE_EXPORT static void splitpath(const char* pszPath, char** ppszDrive, char** ppszDir, char** ppszName,
                                           char** ppszExt);
    // True when the file can be opened for reading and writing.
    UTILSCORE_EXPORT static bool IsFileAvailable(const CString& strPath);
#endif

    // Index of the first selected item of the list, -1 when none is selected.
    UTILS_EXPORT static int get_selected_item_of_listctrl(CListCtrl& list);

    // The BITMAP resource of that id (or "#id" name) of the current resource
    // module as a device bitmap, drawn with its own palette; null when the
    // resource is missing or is not an uncompressed 1, 4, 8, 24 or 32 bit
    // bitmap. Free it with DeleteDIBBitmap.
    UTILS_EXPORT static HBITMAP GetDIBBitmapFromResource(CWnd* pWnd, LPCTSTR lpszResourceName);
    UTILS_EXPORT static HBITMAP GetDIBBitmapFromResource(CWnd* pWnd, UINT nIDResource);
    UTILS_EXPORT static BOOL DeleteDIBBitmap(HBITMAP hBitmap);
    // The palette of a bitmap's colour table: nColors = 2^bit count for 8
    // bits or fewer (else 0), replaced by biClrUsed when that is not 0; null
    // for 0 colours. The colour table must hold nColors entries. Free it with
    // DeleteDIBPalette.
    UTILS_EXPORT static HPALETTE CreateDIBPalette(const BITMAPINFO* pbmi, int& nColors);
    // Copies up to nCount entries from nStart; returns how many were copied.
    UTILS_EXPORT static int GetDIBPaletteEntries(HPALETTE hPalette, int nStart, int nCount, PALETTEENTRY* pEntries);
    UTILS_EXPORT static BOOL DeleteDIBPalette(HPALETTE hPalette);

    // -1 until first needed, then Common\Preferences\IgnoreNameValidation.
    UTILSCORE_EXPORT static int m_nIgnoreValidation;

protected:
    UTILSCORE_EXPORT static int ValidateName1(const ValidateObject* pRule, const char* pszName, int nShow,
                                              CString* pstrError);
    // The rule a "$NAME$" reference names (the base-object rule for unknown names).
    UTILSCORE_EXPORT static const ValidateObject* GetValidateObject(const char* pszReference);
    // Value nKey (0 to 3) of the rule with every reference resolved.
    UTILSCORE_EXPORT static CString GetString(const ValidateObject* pRule, int nKey);
    // Each check returns 0 and sets strMessage when the name breaks the rule.
    UTILSCORE_EXPORT static int CheckStartCharacter(const ValidateObject* pRule, const CString& strName,
                                                    CString& strMessage);
    UTILSCORE_EXPORT static int CheckValidCharacters(const ValidateObject* pRule, const CString& strName,
                                                     CString& strMessage);
    UTILSCORE_EXPORT static int CheckReservedWords(const ValidateObject* pRule, const CString& strName,
                                                   CString& strMessage);
};
