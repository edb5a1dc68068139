// Mapwright's small static helpers.
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/cmapwrighthost.h>

#include "mapwrightdoc_p.h"
#include "mapwrightdocres.h"

#include <afx/afxres.h>
#include <afx/cwnd.h>
#include <afx/msgbox.h>
#include <win/fileapi.h>

namespace mapwright {

int CMiscUtils::MessageBox(CWnd* pWnd, UINT nId, UINT nStyle)
{
    return MessageBoxText(pWnd, LoadResString(nId), nStyle);
}

int CMiscUtils::MessageBox(UINT nId, UINT nStyle)
{
    CMapwrightHost* pHost = GetMapwrightHost();
    CWnd* pWnd = pHost != nullptr ? pHost->GetMainWnd() : nullptr;
    // Headless (no host, no window) the box still goes to the platform's
    // handler, which tests script.
    return MessageBoxText(pWnd, LoadResString(nId), nStyle);
}

int CMiscUtils::MessageBoxF(CWnd* pWnd, UINT nId, const CString& strArg, UINT nStyle)
{
    return MessageBoxText(pWnd, FormatResString(nId, strArg), nStyle);
}

int CMiscUtils::MessageBoxText(CWnd* pWnd, const CString& strText, UINT nStyle)
{
    const CString strCaption = LoadResString(IDS_APP_TITLE);
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : HWND{};
    return ::MessageBox(hWnd, strText, strCaption, nStyle);
}

CString CMiscUtils::LoadResString(UINT nId)
{
    CString strText;
    HINSTANCE hModule = GetDocResourceModule();
    if (hModule == nullptr || !strText.LoadString(hModule, nId)) {
        if (!AfxLoadString(nId, strText))
            strText.Empty();
    }
    return strText;
}

CString CMiscUtils::FormatResString(UINT nId, const CString& strArg)
{
    CString strText = LoadResString(nId);
    if (strText.Find("%1") >= 0)
        strText.Replace("%1", strArg);
    else if (strText.Find("%s") >= 0)
        strText.Replace("%s", strArg);
    return strText;
}

CString CMiscUtils::IntToString(int nValue)
{
    CString strText;
    strText.Format("%d", nValue);
    return strText;
}

CString CMiscUtils::GetProgramFolder()
{
    const std::string folder = AfxGetProgramFolder();
    if (folder.empty())
        return CString();
    return CString(folder.c_str()) + "/";
}

CString CMiscUtils::StripIndexes(const CString& strPath)
{
    CString strResult;
    bool bInIndex = false;
    for (int i = 0; i < strPath.GetLength(); ++i) {
        const char c = strPath[i];
        if (bInIndex) {
            if (c == ']')
                bInIndex = false;
        } else if (c == '[') {
            bInIndex = true;
        } else {
            strResult += c;
        }
    }
    return strResult;
}

bool CMiscUtils::IsObjectEventIdAttr(const CString& strPath)
{
    if (strPath.IsEmpty())
        return false;
    const CString strStripped = StripIndexes(strPath);
    const int nDot = strStripped.ReverseFind('.');
    const CString strLast = nDot >= 0 ? strStripped.Mid(nDot + 1) : strStripped;
    return strLast.CompareNoCase("ObjectEventId") != 0;
}

bool CMiscUtils::Tokenize(const CString& strText, const CString& strSeparators, CString& strToken)
{
    // The text being split and the position reached, kept between calls.
    thread_local CString s_strText;
    thread_local int s_nPos = 0;
    if (!strText.IsEmpty()) {
        s_strText = strText;
        s_nPos = 0;
    }
    auto isSeparator = [&](char c) { return strSeparators.Find(c) >= 0; };
    const int nLength = s_strText.GetLength();
    while (s_nPos < nLength && isSeparator(s_strText[s_nPos]))
        ++s_nPos;
    const int nStart = s_nPos;
    while (s_nPos < nLength && !isSeparator(s_strText[s_nPos]))
        ++s_nPos;
    strToken = s_strText.Mid(nStart, s_nPos - nStart);
    int nNext = s_nPos;
    while (nNext < nLength && isSeparator(s_strText[nNext]))
        ++nNext;
    return nNext < nLength;
}

} // namespace mapwright
