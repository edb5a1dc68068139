// The map document's documentation commands: the options dialog and the
// writer, choosing a page to view, opening a page in the browser as a file
// URL; and the host's defaults for opening URLs and logging on.
#include <mapwrightdoc/cmapwrightdoc.h>

#include "maptest_p.h"
#include "maptestres.h"
#include "mapwrightdoc_p.h"

#include <mapwrightdoc/cmapdocumentationwriter.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>

#include <win/process.h>

#include <afx/afxres.h>
#include <afx/msgbox.h>

#include <cstdlib>
#include <filesystem>

namespace mapwright {
namespace {

// The file URL of an absolute path: every byte outside the unreserved set
// and "/" percent-encoded.
CString HtmlFileUrl(const CString& strPath)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(strPath.GetString(), error);
    const std::string path = error ? std::string(strPath.GetString()) : absolute.lexically_normal().string();
    CString strUrl = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            strUrl += static_cast<char>(c);
        } else {
            CString strByte;
            strByte.Format("%%%02X", c);
            strUrl += strByte;
        }
    }
    return strUrl;
}

bool IsHtmlPage(const CString& strPath)
{
    const int nDot = strPath.ReverseFind('.');
    const int nSlash = strPath.ReverseFind('/');
    if (nDot < 0 || nDot < nSlash)
        return false;
    const CString strExtension = strPath.Mid(nDot);
    return strExtension.CompareNoCase(".htm") == 0 || strExtension.CompareNoCase(".html") == 0;
}

} // namespace

bool CMapwrightHost::OpenUrl(const CString& strUrl)
{
    return reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "open", strUrl, nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

bool CMapwrightHost::LogToServer(const CString& strServer, const CString& strUser, const CString& strPassword)
{
    return GetServer().LogToServer(strServer, strUser, strPassword);
}

bool CMapwrightDoc::OpenInBrowser(const CString& strPath)
{
    if (!IsHtmlPage(strPath)) {
        TestOutputF(IDS_DOC_NOT_HTML, {strPath});
        return false;
    }
    CMapwrightHost* pHost = GetMapwrightHost();
    return pHost != nullptr && pHost->OpenUrl(HtmlFileUrl(strPath));
}

void CMapwrightDoc::OnCreateDocumentation()
{
    CMapwrightHost* pHost = GetMapwrightHost();
    CZTHBXServer& server = GetServer();
    if (pHost == nullptr || !server.LogOnSysdesk(true))
        return;
    DocumentationOptions options;
    options.m_strProject = server.GetSysdeskProject();
    if (m_bMapOpen)
        options.m_strFirstMap = GetMapName();
    const int nAnswer = pHost->RunDocumentationDialog(options);
    if (nAnswer != IDOK && nAnswer != 3)
        return;
    const CString strJavaPage = CMapDocumentationWriter::JavaPagePath(options.m_strMapPage);
    const bool bWritten =
        options.m_bChain
            ? CMapDocumentationWriter::CreateChainDocumentation(
                  options.m_strFirstMap, options.m_bFirstComments, options.m_strSecondMap, options.m_bSecondComments,
                  options.m_strProject, options.m_strMapPage, strJavaPage, options.m_nContents)
            : CMapDocumentationWriter::CreateDocumentation(options.m_strFirstMap, options.m_bFirstComments,
                                                           options.m_strProject, options.m_strMapPage, strJavaPage,
                                                           options.m_nContents);
    if (bWritten && nAnswer == 3)
        OpenInBrowser(options.m_strMapPage);
}

void CMapwrightDoc::OnViewDocumentation()
{
    CMapwrightHost* pHost = GetMapwrightHost();
    CString strPath;
    if (pHost == nullptr || !pHost->ChooseDocumentationPage(strPath))
        return;
    if (!OpenInBrowser(strPath))
        CMiscUtils::MessageBoxText(pHost->GetMainWnd(), TestString(IDS_DOC_PAGE_NOT_OPENED), MB_OK);
}

void CMapwrightDoc::OnClearOutput()
{
    if (CMapwrightHost* pHost = GetMapwrightHost())
        pHost->ClearOutput();
}

} // namespace mapwright
