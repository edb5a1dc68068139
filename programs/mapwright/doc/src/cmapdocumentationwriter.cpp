// The HTML documentation of one map and of two chained maps.
#include <mapwrightdoc/cmapdocumentationwriter.h>

#include "maptest_p.h"
#include "maptestres.h"
#include "mapwrightdoc_p.h"

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>

#include <blockwright/cmapoputils.h>

#include <srvlink2/crzbusobjdef.h>

#include <utils/textconv.h>

#include <afx/cmapstringtoptr.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace mapwright {
namespace {

// Rule line of the map page: it frames the title in WritePageHeads and parts the table from the
// unmapped lists when a page holds both.
constexpr const char* kDocRule = "<HR size=1 width=\"60%\" color = \"red\">\n";

// A resource text, escaped for the page.
CString DocText(UINT nId)
{
    // The result is already escaped and goes into the markup as it is; a second Escape would turn
    // its entities into visible text.
    return CMapDocumentationWriter::Escape(TestString(nId));
}

// The file name of a path (the link target of the map page's links).
CString DocFileName(const CString& strPath)
{
    // For "out/mapJavaCode.htm" the slash is at 3 and Mid(4) leaves "mapJavaCode.htm"; without a
    // slash the whole text is the name. The link built from it is relative, so it works while both
    // pages lie in one folder.
    const int nSlash = strPath.ReverseFind('/');
    return nSlash >= 0 ? strPath.Mid(nSlash + 1) : strPath;
}

CString DocNumber(int n)
{
    return CMiscUtils::IntToString(n);
}

// Adds the quotes only. Callers pass numbers or escaped text, since a raw quote inside would end
// the HTML attribute early.
CString DocQuoted(const CString& strText)
{
    return "\"" + strText + "\"";
}

// The display label of a path, escaped.
CString DocLabel(const COperationBase::BOAttrPath& path)
{
    // For display only: WriteChainTable matches operations by the raw GetFullLabel() text, and an
    // escaped label would miss there as soon as it holds an ampersand or an angle bracket.
    return CMapDocumentationWriter::Escape(path.GetFullLabel());
}

CString DocKind(const COperationBase* pOperation)
{
    return CMapDocumentationWriter::Escape(pOperation->GetOperationName());
}

CString DocComment(const COperationBase* pOperation)
{
    return CMapDocumentationWriter::Escape(pOperation->m_strComment);
}

} // namespace

// Works one character at a time, so the entities it adds are not escaped again: a<b&c becomes
// a&lt;b&amp;c. Other bytes pass unchanged; the conversion to UTF-8 comes later, in Put.
CString CMapDocumentationWriter::Escape(const CString& strText)
{
    CString strResult;
    for (int i = 0; i < strText.GetLength(); ++i) {
        switch (const char c = strText[i]) {
        case '&': strResult += "&amp;"; break;
        case '<': strResult += "&lt;"; break;
        case '>': strResult += "&gt;"; break;
        case '"': strResult += "&quot;"; break;
        default: strResult += c;
        }
    }
    return strResult;
}

// Derives the name of the code page from that of the map page, for example "out/map.htm" to
// "out/mapJavaCode.htm".
CString CMapDocumentationWriter::JavaPagePath(const CString& strMapPage)
{
    // Only a dot of the file name starts its extension: one in a folder name
    // does not, and a name without an extension gets the word at its end.
    const int nSlash = std::max(strMapPage.ReverseFind('/'), strMapPage.ReverseFind('\\'));
    const int nDot = strMapPage.ReverseFind('.');
    // In "a.b/map" the dot is at 1 and the slash at 3, so the word goes to the end. With neither,
    // both are -1 and the same branch is taken.
    if (nDot <= nSlash)
        return strMapPage + "JavaCode";
    return strMapPage.Left(nDot) + "JavaCode" + strMapPage.Mid(nDot);
}

// The writer lives for this one call. Its destructor closes the pages and restores the server's
// project on every way out, early failures included.
bool CMapDocumentationWriter::CreateDocumentation(const CString& strMap, bool bShowComments, const CString& strProject,
                                                  const CString& strMapPage, const CString& strJavaPage, int nContents)
{
    CMapDocumentationWriter writer(strProject);
    return writer.WriteDocumentation(strMap, bShowComments, strProject, strMapPage, strJavaPage, nContents);
}

bool CMapDocumentationWriter::CreateChainDocumentation(const CString& strFirstMap, bool bFirstComments,
                                                       const CString& strSecondMap, bool bSecondComments,
                                                       const CString& strProject, const CString& strMapPage,
                                                       const CString& strJavaPage, int nContents)
{
    CMapDocumentationWriter writer(strProject);
    return writer.WriteChainDocumentation(strFirstMap, bFirstComments, strSecondMap, bSecondComments, strProject,
                                          strMapPage, strJavaPage, nContents);
}

// Switches the shared server to the wanted project for the writer's lifetime and keeps the former
// one for the destructor. An empty name leaves the project as it is.
CMapDocumentationWriter::CMapDocumentationWriter(const CString& strProject)
{
    CZTHBXServer& server = CMapwrightDoc::GetServer();
    m_strRememberedProject = server.GetSysdeskProject();
    if (!strProject.IsEmpty() && strProject != m_strRememberedProject)
        server.SetSysdeskProject(strProject);
}

// Undoes the constructor. Pages still open after an early return are closed here; after a normal
// run they are closed already and ClosePages finds nothing to do.
CMapDocumentationWriter::~CMapDocumentationWriter()
{
    ClosePages();
    CZTHBXServer& server = CMapwrightDoc::GetServer();
    // Compares with the project set now, not with the one the constructor asked for, so the former
    // project comes back whoever changed it in between.
    if (server.GetSysdeskProject() != m_strRememberedProject)
        server.SetSysdeskProject(m_strRememberedProject);
}

// Fills one slot in fixed steps: log on, ask the server where the map lies, load that file, read
// the model out of it. A failure at any step returns false without a message, and the slot may
// then be partly filled; the callers report it and stop.
bool CMapDocumentationWriter::LoadMap(int nSlot, const CString& strMap, const CString& strProject)
{
    CZTHBXServer& server = CMapwrightDoc::GetServer();
    if (!server.LogOnSysdesk(true))
        return false;
    CString strLocation;
    if (!server.GetMapLocation(strMap, strLocation, strProject))
        return false;
    CDocumentedMap& map = Slot(nSlot);
    if (!map.m_document.LoadFromFile(strLocation))
        return false;
    if (!map.m_document.ReadModel(map.m_properties, map.m_busObjs, map.m_operations, map.m_messages))
        return false;
    // This order fixes the rows and anchor numbers of the tables, and in a chain it decides which
    // of two operations with the same destination wins.
    map.m_operations.SortByExecOrder();
    return true;
}

// Opens both pages or leaves none open. The paths are kept first because later write and close
// errors name the page by them.
bool CMapDocumentationWriter::OpenPages(const CString& strMapPage, const CString& strJavaPage)
{
    m_strMapPagePath = strMapPage;
    m_strJavaPagePath = strJavaPage;
    // Binary mode, because Put writes CR LF itself; text mode on Windows would add a second CR. An
    // existing file is emptied, which is why the maps are loaded before this call.
    m_pMapPage = std::fopen(strMapPage.GetString(), "wb");
    if (m_pMapPage == nullptr) {
        DocOutputLine(TestFormat(IDS_DOC_FILE_ERROR, {strMapPage, CString(std::strerror(errno))}));
        return false;
    }
    m_pJavaPage = std::fopen(strJavaPage.GetString(), "wb");
    if (m_pJavaPage == nullptr) {
        DocOutputLine(TestFormat(IDS_DOC_FILE_ERROR, {strJavaPage, CString(std::strerror(errno))}));
        // The map page is open by now and must not stay so. The message comes first, while errno
        // still belongs to the failed fopen.
        ClosePages();
        return false;
    }
    return true;
}

// Closes what is open and reports the first failure of the whole run, whether Put or fclose met
// it. It can be called again: closed pages are null and skipped, the message is not repeated, and
// the result stays false after a failure.
bool CMapDocumentationWriter::ClosePages()
{
    for (std::FILE** ppPage : {&m_pMapPage, &m_pJavaPage}) {
        if (*ppPage == nullptr)
            continue;
        // A close can fail too, when buffered data cannot be written. An earlier failure keeps its
        // own error number and page, as it is the one to report.
        if (std::fclose(*ppPage) != 0 && !m_bWriteFailed) {
            m_bWriteFailed = true;
            m_nFailedErrno = errno;
            m_strFailedPage = ppPage == &m_pMapPage ? m_strMapPagePath : m_strJavaPagePath;
        }
        *ppPage = nullptr;
    }
    if (m_bWriteFailed && !m_strFailedPage.IsEmpty()) {
        DocOutputLine(TestFormat(IDS_DOC_FILE_ERROR, {m_strFailedPage, CString(std::strerror(m_nFailedErrno))}));
        m_strFailedPage.Empty(); // reported once
    }
    return !m_bWriteFailed;
}

// The one place where page text reaches a file. It returns nothing: a failure is stored in
// members, later calls do nothing, and ClosePages turns it into a message and a result, so callers
// need not check each line.
void CMapDocumentationWriter::Put(Page page, const CString& strText)
{
    std::FILE* pFile = page == MAP_PAGE ? m_pMapPage : m_pJavaPage;
    if (m_bWriteFailed || pFile == nullptr)
        return; // the first failure ends the writing
    // Lines end with CR LF, the code's lines as well.
    CString strBytes = NativeToUTF8(strText);
    // First every CR LF becomes LF, then every LF becomes CR LF. Without the first step a text
    // that already has CR LF would end in CR CR LF.
    strBytes.Replace("\r\n", "\n");
    strBytes.Replace("\n", "\r\n");
    const size_t nLength = static_cast<size_t>(strBytes.GetLength());
    // The flush after each text brings a write error to light here, where errno and the page are
    // known, rather than at some later call.
    if (std::fwrite(strBytes.GetString(), 1, nLength, pFile) != nLength || std::fflush(pFile) != 0) {
        m_bWriteFailed = true;
        m_nFailedErrno = errno;
        m_strFailedPage = page == MAP_PAGE ? m_strMapPagePath : m_strJavaPagePath;
    }
}

// Checks the arguments, loads the map, then opens and writes the pages. The result is false for
// bad arguments, a map that cannot be loaded, or any page that could not be opened, written or
// closed.
bool CMapDocumentationWriter::WriteDocumentation(const CString& strMap, bool bShowComments, const CString& strProject,
                                                 const CString& strMapPage, const CString& strJavaPage, int nContents)
{
    // Refused without a message. Equal paths would open one file twice and let the two pages
    // overwrite each other.
    if (strMap.IsEmpty() || strMapPage.IsEmpty() || strProject.IsEmpty() || strJavaPage.IsEmpty() ||
        strMapPage == strJavaPage)
        return false;
    // Loading comes before OpenPages, so a map that cannot be read leaves existing pages
    // untouched.
    if (!LoadMap(0, strMap, strProject)) {
        TestOutputF(IDS_DOC_MAP_NOT_LOADED, {strMap});
        return false;
    }
    m_first.m_bShowComments = bShowComments;
    // Needed before the table is written, since each operation's link is built from it. It is
    // escaped once here and used as it is later.
    m_strLinkTarget = Escape(DocFileName(strJavaPage));
    if (!OpenPages(strMapPage, strJavaPage))
        return false;
    WritePageHeads(Escape(m_first.m_properties.m_strName));
    switch (nContents) {
    case CONTENTS_ALL:
        WriteOperationTable();
        Put(MAP_PAGE, kDocRule);
        WriteUnmappedAttributes(0);
        break;
    case CONTENTS_TABLE: WriteOperationTable(); break;
    case CONTENTS_UNMAPPED: WriteUnmappedAttributes(0); break;
    // An unknown value is no error: the pages then get their heads and feet and nothing between.
    default: break;
    }
    WritePageFeet();
    return ClosePages();
}

// Begins both pages. The title must come escaped, as it goes straight into the markup. The charset
// named here has to agree with the conversion in Put.
void CMapDocumentationWriter::WritePageHeads(const CString& strTitle)
{
    const CString strMeta = "<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n";
    const CString strFont = DocText(IDS_DOC_FONT);
    Put(MAP_PAGE, "<HTML>\n");
    Put(MAP_PAGE, "<HEAD>\n");
    Put(MAP_PAGE, strMeta);
    Put(MAP_PAGE, "<TITLE>" + strTitle + "</TITLE>\n");
    Put(MAP_PAGE, "</HEAD>\n");
    Put(MAP_PAGE, "<BODY>\n");
    Put(MAP_PAGE, "<BODY bgcolor=\"white\">\n");
    Put(MAP_PAGE, "<BASEFONT face=" + DocQuoted(strFont) + " size=7 color=\"black\">\n");
    Put(MAP_PAGE, kDocRule);
    Put(MAP_PAGE, "<P align=center>\n");
    Put(MAP_PAGE, "<H3 align=center>" + strTitle + "</H3>\n");
    Put(MAP_PAGE, kDocRule);

    Put(JAVA_PAGE, "<HTML>\n");
    Put(JAVA_PAGE, "<HEAD>\n");
    Put(JAVA_PAGE, strMeta);
    Put(JAVA_PAGE, "<TITLE>" + strTitle + " Java Code</TITLE>\n");
    Put(JAVA_PAGE, "</HEAD>\n");
    Put(JAVA_PAGE, "<BODY>\n");
    Put(JAVA_PAGE, "<BODY BGCOLOR=\"white\">\n");
    Put(JAVA_PAGE, "<BASEFONT FACE=" + DocQuoted(strFont) + " SIZE=3 COLOR=\"black\">\n");
}

// Ends both pages with the same foot; the map page alone gets a paragraph break before it.
void CMapDocumentationWriter::WritePageFeet()
{
    Put(MAP_PAGE, "<P>\n");
    for (Page page : {MAP_PAGE, JAVA_PAGE}) {
        Put(page, "<HR SIZE=1 WIDTH=\"60%\" COLOR = \"red\">\n");
        Put(page, "<H5 ALIGN=center>" + DocText(IDS_DOC_FOOT_1) + "</H5>\n");
        Put(page, "<H5 ALIGN=center>" + DocText(IDS_DOC_FOOT_2) + "</H5>\n");
        Put(page, "</BODY>\n");
        Put(page, "</HTML>\n");
    }
}

// Returns the code to show for an operation, not yet escaped. Code of an operation without
// m_bAutoUpgrade is given as stored; for the others the stored code is a map activity that the
// server translates to Java.
CString CMapDocumentationWriter::GetOperationCode(CDocumentedMap& /*map*/, COperationBase* pOperation)
{
    if (pOperation == nullptr)
        return CString();
    if (!pOperation->m_bAutoUpgrade)
        return pOperation->m_strReferencedCode;
    // The generated code is stored in the loaded operation, so an operation shown several times in
    // a chain is generated once. The exact type is compared, so a class derived from
    // COperationCustom would take the other branch.
    if (pOperation->m_strReferencedCode.IsEmpty()) {
        // A custom operation never opened has no activity yet: it gets the
        // one opening it would give (its ports), the others their call.
        if (typeid(*pOperation) == typeid(COperationCustom))
            blockwright::CMapOpUtils::GenerateCustomCode(&pOperation);
        else
            blockwright::CMapOpUtils::SerializeMapOperationCode(pOperation, pOperation->m_strReferencedCode);
    }
    CString strJava;
    // A failed translation gives an empty text: the entry keeps its labels and has an empty code
    // block, and the run goes on.
    if (!CMapwrightDoc::GetServer().TranslateMapToJava(pOperation->m_strReferencedCode, strJava))
        return CString();
    // Every line break of the translation (CR LF, LF or CR) is one line
    // break of the page.
    strJava.Replace("\r\n", "\n");
    // Must follow the CR LF replacement above; done first, it would make two line breaks of each
    // CR LF.
    strJava.Replace("\r", "\n");
    return strJava;
}

// Cuts a path down to its variable and first attribute, and tells in nDepth whether it has the
// attribute (2) or just the variable (1). WriteUnmappedAttributes uses the result as its key.
CString CMapDocumentationWriter::GetTopLevelPath(const CString& strPath, int& nDepth)
{
    nDepth = 1;
    int nDots = 0;
    for (int i = 0; i < strPath.GetLength(); ++i) {
        const char c = strPath[i];
        // "Dst.Lines[0].Qty" stops at the bracket and gives "Dst.Lines" with depth 2,
        // "Dst.Addr.City" stops at the second dot and gives "Dst.Addr". "Dst[0].Qty" stops before
        // any dot and gives "Dst" with depth 1.
        if (c == '[' || (c == '.' && nDots == 1))
            return strPath.Left(i);
        if (c == '.') {
            ++nDots;
            nDepth = 2;
        }
    }
    return strPath;
}

// Writes both pages in one pass: each operation gets its table rows on the map page and, under an
// anchor, its entry on the code page. It reads the first slot, so it serves the documentation of a
// single map.
void CMapDocumentationWriter::WriteOperationTable()
{
    COperations& operations = m_first.m_operations;
    // An empty map gets one sentence instead of a table, and its code page stays without entries.
    if (operations.GetSize() == 0) {
        Put(MAP_PAGE, "<P><H4>" + DocText(IDS_DOC_NO_OPERATIONS) + "</H4></P>\n");
        return;
    }
    const bool bComments = m_first.m_bShowComments;
    Put(MAP_PAGE, "<H4 ALIGN=left><B>" + DocText(IDS_DOC_TABLE_HEADING) + "</B></H4>\n");
    Put(MAP_PAGE, "<CENTER><TABLE BORDER=1 CELLPADDING=1 CELLSPACING=0 WIDTH=90%>\n");
    Put(MAP_PAGE, "<TR BGCOLOR=\"#0099ff\">\n");
    if (bComments) {
        Put(MAP_PAGE, "<TH WIDTH=32%>" + DocText(IDS_DOC_COL_SOURCES) + "</TH>\n");
        Put(MAP_PAGE, "<TH WIDTH=5%>" + DocText(IDS_DOC_COL_OPERATION) + "</TH>\n");
        Put(MAP_PAGE, "<TH WIDTH=33%>" + DocText(IDS_DOC_COL_DESTINATION) + "</TH>\n");
        Put(MAP_PAGE, "<TH WIDTH=40%>" + DocText(IDS_DOC_COL_COMMENT) + "</TH>\n");
    } else {
        Put(MAP_PAGE, "<TH WIDTH=45%>" + DocText(IDS_DOC_COL_SOURCES) + "</TH>\n");
        Put(MAP_PAGE, "<TH WIDTH=10%>" + DocText(IDS_DOC_COL_OPERATION) + "</TH>\n");
        Put(MAP_PAGE, "<TH WIDTH=45%>" + DocText(IDS_DOC_COL_DESTINATION) + "</TH>\n");
    }
    Put(MAP_PAGE, "</TR>\n");
    for (INT_PTR i = 0; i < operations.GetSize(); ++i) {
        COperationBase* pOperation = operations[i];
        const CString strAnchor = DocNumber(static_cast<int>(i));
        // The anchor is the operation's position in the sorted list. It must be written right
        // before the entry and carry the same number as the link below.
        Put(JAVA_PAGE, "<A NAME=" + DocQuoted(strAnchor) + "></A>\n");
        const INT_PTR nSources = pOperation->m_sources.GetSize();
        // Ends with the closing cell tag, so the caller writes just the opening one, with or
        // without a row span.
        const CString strLink =
            "<A HREF=" + DocQuoted(m_strLinkTarget + "#" + strAnchor) + ">" + DocKind(pOperation) + "</A></TD>\n";
        Put(MAP_PAGE, "<TR>\n");
        if (nSources < 2) {
            Put(MAP_PAGE, "<TD>" + (nSources == 1 ? DocLabel(pOperation->m_sources[0]) : CString()) + "</TD>\n");
            Put(MAP_PAGE, "<TD>" + strLink);
            Put(MAP_PAGE, "<TD>" + DocLabel(pOperation->m_destination) + "</TD>\n");
            if (bComments)
                Put(MAP_PAGE, "<TD> " + DocComment(pOperation) + "</TD>\n");
            Put(MAP_PAGE, "</TR>\n");
        } else {
            // With several sources each has its own row, while operation, destination and comment
            // span them all. Three sources give a span of 3: the first row holds all the cells,
            // and the loop below adds two rows with one source cell each.
            const CString strSpan = "<TD ROWSPAN=" + DocNumber(static_cast<int>(nSources)) + ">";
            Put(MAP_PAGE, "<TD>" + DocLabel(pOperation->m_sources[0]) + "</TD>\n");
            Put(MAP_PAGE, strSpan + strLink);
            Put(MAP_PAGE, strSpan + DocLabel(pOperation->m_destination) + "</TD>\n");
            if (bComments)
                Put(MAP_PAGE,
                    "<TD ROWSPAN=" + DocNumber(static_cast<int>(nSources)) + "> " + DocComment(pOperation) + "</TD>\n");
            Put(MAP_PAGE, "</TR>\n");
            for (INT_PTR k = 1; k < nSources; ++k) {
                Put(MAP_PAGE, "<TR>\n");
                Put(MAP_PAGE, "<TD>" + DocLabel(pOperation->m_sources[k]) + "</TD>\n");
                Put(MAP_PAGE, "</TR>\n");
            }
        }
        WriteJavaEntry(m_first, pOperation, false, false);
    }
    Put(MAP_PAGE, "</TABLE></CENTER>\n");
    Put(MAP_PAGE, "<P>\n");
    Put(MAP_PAGE, "<H5>" + DocText(IDS_DOC_TABLE_NOTE) + "</H5>\n");
    Put(MAP_PAGE, "<P>\n");
}

// Writes the entry of one operation on the code page; the caller has already put the anchor. The
// chain sets bWithMapName, as entries of two maps are mixed there, and bFirstSourceOnly for the
// second map's operations.
void CMapDocumentationWriter::WriteJavaEntry(CDocumentedMap& map, COperationBase* pOperation, bool bWithMapName,
                                             bool bFirstSourceOnly)
{
    const INT_PTR nSources = pOperation->m_sources.GetSize();
    // The paragraph tag belongs to the first line written, whichever that is. Each line that may
    // come first uses strOpen and then empties it; with no map name and no sources the kind line
    // gets it.
    CString strOpen = "<P>";
    if (bWithMapName) {
        Put(JAVA_PAGE, "<P><B>" + DocText(IDS_DOC_LABEL_MAP) + Escape(map.m_properties.m_strName) + "</B><BR>\n");
        strOpen.Empty();
    }
    // One source stands on the label's line, several go into a list. With bFirstSourceOnly just
    // the first is named, however many there are; without sources both branches are skipped.
    if (nSources == 1 || (bFirstSourceOnly && nSources > 0)) {
        Put(JAVA_PAGE,
            strOpen + "<B>" + DocText(IDS_DOC_LABEL_SOURCE) + DocLabel(pOperation->m_sources[0]) + "</B><BR>\n");
        strOpen.Empty();
    } else if (nSources > 1) {
        Put(JAVA_PAGE, strOpen + "<B>" + DocText(bWithMapName ? IDS_DOC_LABEL_CHAIN_SOURCES : IDS_DOC_LABEL_SOURCE) +
                           "</B><BR>\n");
        Put(JAVA_PAGE, "<UL>\n");
        for (INT_PTR k = 0; k < nSources; ++k)
            Put(JAVA_PAGE, "<LI><B>" + DocLabel(pOperation->m_sources[k]) + "</B>\n");
        Put(JAVA_PAGE, "</UL>\n");
        strOpen.Empty();
    }
    Put(JAVA_PAGE, strOpen + "<B>" + DocText(IDS_DOC_LABEL_KIND) + DocKind(pOperation) + "</B><BR>\n");
    Put(JAVA_PAGE, "<B>" + DocText(IDS_DOC_LABEL_DESTINATION) + DocLabel(pOperation->m_destination) + "</B><BR>\n");
    Put(JAVA_PAGE, "<B>" + DocText(IDS_DOC_LABEL_COMMENT) + DocComment(pOperation) + "</B><BR>\n");
    Put(JAVA_PAGE, "<PRE>\n");
    // Escaped because the preformatted block still reads markup: a Java generic or comparison
    // would otherwise be taken for a tag.
    Put(JAVA_PAGE, Escape(GetOperationCode(map, pOperation)));
    Put(JAVA_PAGE, "</PRE>\n");
}

// Lists, for each business object of a map, the top-level attributes that no operation touches. It
// first collects the keys of all used paths and then goes through the attributes of each object.
void CMapDocumentationWriter::WriteUnmappedAttributes(int nSlot)
{
    CZTHBXServer& server = CMapwrightDoc::GetServer();
    // Without a logon the section is left out, heading included, and the page goes on.
    if (!server.LogOnSysdesk(false))
        return;
    CDocumentedMap& map = Slot(nSlot);
    Put(MAP_PAGE, "<H4 ALIGN=left><B>" + Escape(TestFormat(IDS_DOC_UNMAPPED_HEADING, {map.m_properties.m_strName})) +
                      "</B></H4>\n");
    Put(MAP_PAGE, "<FONT SIZE=3 COLOR=\"black\">\n");
    // Holds keys such as "Dst.Lines" for an attribute and "Dst[V]" for the verb of the object
    // itself.
    std::set<std::string> used;
    auto use = [&](const COperationBase::BOAttrPath& path) {
        int nDepth = 1;
        // A path deeper inside counts for its top-level attribute: mapping "Dst.Lines[0].Qty"
        // takes "Dst.Lines" off the list, though other parts of it may be unmapped.
        CString strKey = GetTopLevelPath(path.m_strPath, nDepth);
        if (nDepth == 1 && path.m_bVerb)
            strKey += "[V]";
        used.insert(strKey.GetString());
    };
    for (INT_PTR i = 0; i < map.m_operations.GetSize(); ++i) {
        const COperationBase* pOperation = map.m_operations[i];
        for (INT_PTR k = 0; k < pOperation->m_sources.GetSize(); ++k)
            use(pOperation->m_sources[k]);
        // Reading an attribute counts as much as writing it, so sources and destination go into
        // the same set.
        use(pOperation->m_destination);
    }
    auto isUsed = [&](const CString& strKey) { return used.count(strKey.GetString()) > 0; };
    for (INT_PTR i = 0; i < map.m_busObjs.GetSize(); ++i) {
        const CBusObjBase* pBusObj = map.m_busObjs[i];
        const CString& strVar = pBusObj->m_strVarName;
        // Temporary variables carry their attributes in the map itself. They need no definition
        // from the server and have no verb entry.
        if (const auto* pTemporary = dynamic_cast<const CBusObjTmp*>(pBusObj)) {
            Put(MAP_PAGE, "<P>" + Escape(strVar));
            Put(MAP_PAGE, "<UL>");
            for (INT_PTR k = 0; k < pTemporary->m_attrs.GetSize(); ++k) {
                const CString& strAttr = pTemporary->m_attrs[k].m_strName;
                if (!isUsed(strVar + "." + strAttr))
                    Put(MAP_PAGE, "<LI>" + Escape(strAttr) + "\n");
            }
            Put(MAP_PAGE, "</UL>\n");
            continue;
        }
        srvlink2::CRZBusObjDef* pDef = nullptr;
        // Asked in this order so that a definition is fetched just for a type that exists. An
        // object without one is skipped entirely, name included.
        if (!server.BusObjExists(pBusObj->m_strBOType, false) || !server.GetBusObjDef(pBusObj->m_strBOType, pDef) ||
            pDef == nullptr)
            continue;
        Put(MAP_PAGE, "<P>" + Escape(strVar));
        Put(MAP_PAGE, "<UL>");
        if (!isUsed(strVar + "[V]"))
            Put(MAP_PAGE, "<LI>" + DocText(IDS_DOC_VERB_ENTRY) + "\n");
        if (srvlink2::CBODefAttrArray* pAttrs = pDef->GetAttrs(0)) {
            for (INT_PTR k = 0; k < pAttrs->GetSize(); ++k) {
                const CString strAttr = pAttrs->GetAt(k)->name(srvlink2::RZ_NAME_FORM);
                // ObjectEventId is never listed, mapped or not.
                if (strAttr != "ObjectEventId" && !isUsed(strVar + "." + strAttr))
                    Put(MAP_PAGE, "<LI>" + Escape(strAttr) + "\n");
            }
        }
        Put(MAP_PAGE, "</UL>\n");
    }
    Put(MAP_PAGE, "</FONT>\n");
}

// As WriteDocumentation, with two maps: the first goes to slot 0, the second to slot 1. Both must
// load before a page is opened, so a failure of the second leaves existing pages alone as well.
bool CMapDocumentationWriter::WriteChainDocumentation(const CString& strFirstMap, bool bFirstComments,
                                                      const CString& strSecondMap, bool bSecondComments,
                                                      const CString& strProject, const CString& strMapPage,
                                                      const CString& strJavaPage, int nContents)
{
    if (strFirstMap.IsEmpty() || strSecondMap.IsEmpty() || strProject.IsEmpty() || strMapPage.IsEmpty() ||
        strJavaPage.IsEmpty() || strMapPage == strJavaPage)
        return false;
    if (!LoadMap(0, strFirstMap, strProject)) {
        TestOutputF(IDS_DOC_MAP_NOT_LOADED, {strFirstMap});
        return false;
    }
    m_first.m_bShowComments = bFirstComments;
    if (!LoadMap(1, strSecondMap, strProject)) {
        TestOutputF(IDS_DOC_MAP_NOT_LOADED, {strSecondMap});
        return false;
    }
    m_second.m_bShowComments = bSecondComments;
    m_strLinkTarget = Escape(DocFileName(strJavaPage));
    if (!OpenPages(strMapPage, strJavaPage))
        return false;
    WritePageHeads(Escape(TestFormat(IDS_DOC_CHAIN_TITLE, {strFirstMap, strSecondMap})));
    switch (nContents) {
    case CONTENTS_ALL:
        WriteChainTable();
        Put(MAP_PAGE, kDocRule);
        WriteUnmappedAttributes(0);
        WriteUnmappedAttributes(1);
        break;
    case CONTENTS_TABLE: WriteChainTable(); break;
    case CONTENTS_UNMAPPED:
        WriteUnmappedAttributes(0);
        WriteUnmappedAttributes(1);
        break;
    default: break;
    }
    WritePageFeet();
    return ClosePages();
}

// Joins the maps where a destination of the first is a source of the second. Each row group shows
// one operation of the second map with the first-map operations that feed it, and their entries go
// to the code page in the same pass.
void CMapDocumentationWriter::WriteChainTable()
{
    // Both maps need operations. The first empty one is named and ends the table, so with two
    // empty maps just the first is mentioned.
    for (CDocumentedMap* pMap : {&m_first, &m_second}) {
        if (pMap->m_operations.GetSize() == 0) {
            const CString strText = TestFormat(IDS_DOC_CHAIN_NO_OPERATIONS, {pMap->m_properties.m_strName});
            Put(MAP_PAGE, "<P><H4>" + Escape(strText) + "</H4></P>\n");
            return;
        }
    }
    // Destination label of a first-map operation -> the operation (the later wins).
    CMapStringToPtr index;
    // The operations are in execution order and SetAt replaces an earlier entry, so the last one
    // executed stands for a label. The map holds plain pointers; m_first keeps owning the
    // operations.
    for (INT_PTR i = 0; i < m_first.m_operations.GetSize(); ++i)
        index.SetAt(m_first.m_operations[i]->m_destination.GetFullLabel(), m_first.m_operations[i]);
    const bool bFirstComments = m_first.m_bShowComments;
    const bool bSecondComments = m_second.m_bShowComments;

    Put(MAP_PAGE, "<H4 ALIGN=left><B>" + DocText(IDS_DOC_TABLE_HEADING) + "</B></H4>\n");
    Put(MAP_PAGE, "<CENTER><TABLE BORDER=1 CELLPADDING=2 CELLSPACING=0 WIDTH=90%>\n");
    Put(MAP_PAGE, "<TR BGCOLOR=\"#0099ff\">\n");
    if (bFirstComments) {
        Put(MAP_PAGE, "<TH WIDTH=15%>" + DocText(IDS_DOC_COL_SOURCES) + "</TH>\n");
        Put(MAP_PAGE, "<TH WIDTH=5%>" + DocText(IDS_DOC_COL_OPERATION) + "</TH>\n");
        Put(MAP_PAGE, "<TH WIDTH=15%>" + DocText(IDS_DOC_COL_FIRST_DESTINATION) + "</TH>\n");
        Put(MAP_PAGE, "<TH WIDTH=25%>" + DocText(IDS_DOC_COL_COMMENT) + "</TH>\n");
    } else {
        Put(MAP_PAGE, "<TH WIDTH=30%>" + DocText(IDS_DOC_COL_SOURCES) + "</TH>\n");
        Put(MAP_PAGE, "<TH WIDTH=5%>" + DocText(IDS_DOC_COL_OPERATION) + "</TH>\n");
        Put(MAP_PAGE, "<TH WIDTH=25%>" + DocText(IDS_DOC_COL_FIRST_DESTINATION) + "</TH>\n");
    }
    // The second map has no source column of its own: its sources are the first map's destinations
    // in the column before.
    Put(MAP_PAGE, "<TH WIDTH=5%>" + DocText(IDS_DOC_COL_OPERATION) + "</TH>\n");
    if (bSecondComments) {
        Put(MAP_PAGE, "<TH WIDTH=15%>" + DocText(IDS_DOC_COL_DESTINATION) + "</TH>\n");
        Put(MAP_PAGE, "<TH WIDTH=25%>" + DocText(IDS_DOC_COL_COMMENT) + "</TH>\n");
    } else {
        Put(MAP_PAGE, "<TH WIDTH=35%>" + DocText(IDS_DOC_COL_DESTINATION) + "</TH>\n");
    }
    Put(MAP_PAGE, "</TR>\n");

    auto link = [&](const CString& strAnchor, const COperationBase* pOperation) {
        return "<A HREF=" + DocQuoted(m_strLinkTarget + "#" + strAnchor) + ">" + DocKind(pOperation) + "</A></TD>\n";
    };
    // Numbers the anchors over both maps. A first-map operation that feeds several second-map
    // operations is written again each time under a new number, so anchors stay unique.
    int nCounter = 0;
    for (INT_PTR s = 0; s < m_second.m_operations.GetSize(); ++s) {
        COperationBase* pSecond = m_second.m_operations[s];
        const INT_PTR nSources = pSecond->m_sources.GetSize();
        std::vector<COperationBase*> feeders;
        int nRows = 0;
        for (INT_PTR k = 0; k < nSources; ++k) {
            void* pFound = nullptr;
            // One source without a feeder is enough to drop the operation: the loop stops, feeders
            // stays shorter than nSources, and the check below skips it. Operations without
            // sources are dropped there too.
            if (!index.Lookup(pSecond->m_sources[k].GetFullLabel(), pFound))
                break;
            auto* pFirst = static_cast<COperationBase*>(pFound);
            feeders.push_back(pFirst);
            // A feeder without sources still takes a row, hence at least 1. Feeders with 3 and 0
            // sources make 4 rows.
            nRows += std::max<int>(1, static_cast<int>(pFirst->m_sources.GetSize()));
        }
        if (nSources == 0 || static_cast<INT_PTR>(feeders.size()) != nSources)
            continue; // not fully chained: left out
        // Writes the cells of the second map's operation into the row that is open; strOpen
        // carries the row span if there is one.
        const auto secondCells = [&](const CString& strOpen, const CString& strAnchor) {
            Put(MAP_PAGE, strOpen + link(strAnchor, pSecond));
            Put(MAP_PAGE, strOpen + DocLabel(pSecond->m_destination) + "</TD>\n");
            if (bSecondComments)
                Put(MAP_PAGE, strOpen.Left(strOpen.GetLength() - 1) + "> " + DocComment(pSecond) + "</TD>\n");
        };
        // Each feeder counts at least one row, so a single row means one feeder with at most one
        // source, and no cell needs a span.
        if (nRows == 1) {
            COperationBase* pFirst = feeders[0];
            const CString strAnchorF = DocNumber(nCounter++);
            Put(JAVA_PAGE, "<A NAME=" + DocQuoted(strAnchorF) + "></A>\n");
            Put(MAP_PAGE, "<TR>\n");
            Put(MAP_PAGE,
                "<TD>" + (pFirst->m_sources.GetSize() > 0 ? DocLabel(pFirst->m_sources[0]) : CString()) + "</TD>\n");
            Put(MAP_PAGE, "<TD>" + link(strAnchorF, pFirst));
            Put(MAP_PAGE, "<TD>" + DocLabel(pFirst->m_destination) + "</TD>\n");
            if (bFirstComments)
                Put(MAP_PAGE, "<TD> " + DocComment(pFirst) + "</TD>\n");
            WriteJavaEntry(m_first, pFirst, true, false);
            const CString strAnchorS = DocNumber(nCounter++);
            Put(JAVA_PAGE, "<A NAME=" + DocQuoted(strAnchorS) + "></A>\n");
            secondCells("<TD>", strAnchorS);
            Put(MAP_PAGE, "</TR>\n");
            WriteJavaEntry(m_second, pSecond, true, true);
            continue;
        }
        // The link to the second operation stands in the first row, before its feeders are
        // numbered, so its number is worked out ahead. With the counter at 4 and three sources the
        // feeders get 4, 5 and 6, and this one gets 7.
        const CString strAnchorS = DocNumber(nCounter + static_cast<int>(nSources));
        for (size_t k = 0; k < feeders.size(); ++k) {
            COperationBase* pFirst = feeders[k];
            const CString strAnchorF = DocNumber(nCounter++);
            Put(JAVA_PAGE, "<A NAME=" + DocQuoted(strAnchorF) + "></A>\n");
            const INT_PTR nFirstSources = pFirst->m_sources.GetSize();
            const CString strSpan = "<TD ROWSPAN=" + DocNumber(std::max<int>(1, static_cast<int>(nFirstSources))) + ">";
            Put(MAP_PAGE, "<TR>\n");
            Put(MAP_PAGE, "<TD>" + (nFirstSources > 0 ? DocLabel(pFirst->m_sources[0]) : CString(" ")) + "</TD>\n");
            Put(MAP_PAGE, strSpan + link(strAnchorF, pFirst));
            Put(MAP_PAGE, strSpan + DocLabel(pFirst->m_destination) + "</TD>\n");
            if (bFirstComments)
                Put(MAP_PAGE, strSpan.Left(strSpan.GetLength() - 1) + "> " + DocComment(pFirst) + "</TD>\n");
            // Just the first feeder's row carries the second operation's cells; they span all
            // nRows rows, so repeating them would push the table out of line.
            if (k == 0)
                secondCells("<TD ROWSPAN=" + DocNumber(nRows) + ">", strAnchorS);
            Put(MAP_PAGE, "</TR>\n");
            for (INT_PTR f = 1; f < nFirstSources; ++f) {
                Put(MAP_PAGE, "<TR>\n");
                Put(MAP_PAGE, "<TD>" + DocLabel(pFirst->m_sources[f]) + "</TD>\n");
                Put(MAP_PAGE, "</TR>\n");
            }
            WriteJavaEntry(m_first, pFirst, true, false);
        }
        // Steps over the number reserved for the second operation. Without it the next group would
        // begin with that same anchor.
        ++nCounter;
        Put(JAVA_PAGE, "<A NAME=" + DocQuoted(strAnchorS) + "></A>\n");
        // Names one source only; the others can be read from the feeders' entries just before it.
        WriteJavaEntry(m_second, pSecond, true, true);
    }
    Put(MAP_PAGE, "</TABLE></CENTER>\n");
    Put(MAP_PAGE, "<P>\n");
    Put(MAP_PAGE, "<H5>" + DocText(IDS_DOC_TABLE_NOTE) + "</H5>\n");
    Put(MAP_PAGE, "<P>\n");
}

} // namespace mapwright
