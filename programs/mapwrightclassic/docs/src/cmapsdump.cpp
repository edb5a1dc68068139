/*
 * Collects mapping rows from loaded map models and renders them as two linked HTML pages.
 * CollectRows copies the texts of a model into row objects, MergeRows hangs first-map rows below
 * second-map rows, and BuildPages walks the resulting trees through WriteRow. CommentCell fills
 * both pages at once, giving the link on the main page and the anchor on the code page the same
 * name. The work must run in the order collect, merge, write, because a single map's rows reach
 * the written array only through MergeRows. WriteMapDocumentation runs that sequence for one job.
 */
#include <mapwrightclassicdocs/cmapsdump.h>

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <win/fileapi.h>

#include <algorithm>
#include <cerrno>

namespace mapwrightclassic {

namespace {

const char kRule[] = "<hr size=1 width=\"600%\" color = \"#cc0000\">";

// The pages are text files written as the Windows tools write them: every
// line end a CR LF, whether it came from the fixed HTML or from a text of
// the map (whose own CR LF stays one line end).
std::string ToCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped, since the LF then brings its own: "a\r\nb"
        // stays as it is, "a\nb" becomes "a\r\nb", and a lone CR passes through.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n')
            out += '\r';
        out += text[i];
    }
    return out;
}

// Only the format is scanned for %d and %s, not the inserted texts, so a percent-encoded argument
// such as "a%20b" arrives unchanged.
std::string Printf(const char* format, int n, const std::string& a, const std::string& b = {},
                   const std::string& c = {})
{
    // Every caller's format has %d first and up to three %s: built by hand
    // so that a text of any length fits.
    std::string out;
    const std::string* texts[] = {&a, &b, &c};
    int next = 0;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 'd') {
            out += std::to_string(n);
            ++p;
        } else if (p[0] == '%' && p[1] == 's') {
            out += next < 3 ? *texts[next++] : std::string();
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

CString Label(const CObjMapBODefAttr& attr)
{
    // The path without index and type, without the "Obj" of the variable.
    return attr.GetPath(false, false).Mid(3);
}

} // namespace

CMapsDump::CMapsDump(const CString& map, const CString& secondMap, const CString& outputPath, int nMode,
                     int bIncludeSecond)
    : m_strMap(map),
      m_strSecondMap(secondMap),
      m_strOutputPath(outputPath),
      m_nMode(nMode),
      m_bIncludeSecond(bIncludeSecond),
      m_pRows(new CObArray),
      m_pFirstRows(new CObArray)
{}

CMapsDump::~CMapsDump()
{
    // After MergeRows with a single map both pointers name one array, which must be deleted once.
    // The arrays hold plain pointers; the rows themselves are freed through m_allRows.
    if (m_pFirstRows != m_pRows)
        delete m_pFirstRows;
    delete m_pRows;
}

// The returned pointer stays valid while m_allRows grows, because the vector moves only the owning
// pointers. Rows live as long as the writer, so arrays may share or drop them freely.
CRowType* CMapsDump::NewRow()
{
    m_allRows.push_back(std::make_unique<CRowType>());
    return m_allRows.back().get();
}

// Everything needed is copied into rows as text, so the model may go away after the call. A
// repeated call for the same flag replaces the array's contents; the earlier rows remain owned by
// m_allRows.
void CMapsDump::CollectRows(int nFlag, const CNativeMapModel& model)
{
    CObArray& rows = nFlag == 1 ? *m_pFirstRows : *m_pRows;
    rows.RemoveAll();
    // In a chain listing all attributes, unmapped generic attributes of the first map are left out
    // here. The second map's own source row then stands for such an attribute, with blank source
    // and action cells.
    const bool bMappedOnly = m_nMode == MapDocMapped || (m_nMode == MapDocAll && nFlag == 1 && m_bIncludeSecond);
    for (const CBusObjWindowData* pWindow : model.m_windows) {
        if (pWindow == nullptr || pWindow->m_pDef == nullptr || pWindow->m_pDef->GetRole() != SlotDestination)
            continue;
        CObArray attrs;
        pWindow->m_pDef->CollectAttrs(attrs);
        for (INT_PTR i = 0; i < attrs.GetSize(); ++i) {
            const auto* pAttr = static_cast<const CObjMapBODefAttr*>(attrs.GetAt(i));
            const CString comment = pAttr->GetActionText(false);
            const CString code = pAttr->GetCode();
            // An action text or code makes an attribute mapped; incoming flows alone do not count.
            const bool bMapped = !comment.IsEmpty() || !code.IsEmpty();
            if (m_nMode == MapDocUnmapped) {
                if (bMapped)
                    continue;
                CRowType* pRow = NewRow();
                pRow->m_strName = Label(*pAttr);
                rows.Add(pRow);
                continue;
            }
            if (bMappedOnly && !bMapped)
                continue;
            CRowType* pRow = NewRow();
            pRow->m_strName = Label(*pAttr);
            pRow->m_strComment = comment;
            pRow->m_strCode = code;
            pRow->m_nSources = static_cast<int>(pAttr->m_flowsIn.GetSize());
            if (pRow->m_nSources > 0) {
                pRow->m_pSources = new CObArray;
                for (INT_PTR k = 0; k < pAttr->m_flowsIn.GetSize(); ++k) {
                    const auto* pFlow = static_cast<const CDataFlow*>(pAttr->m_flowsIn.GetAt(k));
                    CRowType* pChild = NewRow();
                    // A flow without a source still gets a row with a blank name, so the number of
                    // children equals the number of flows.
                    if (pFlow != nullptr && pFlow->m_pSource != nullptr)
                        pChild->m_strName = Label(*pFlow->m_pSource);
                    pChild->m_strMarker = "c";
                    pRow->m_pSources->Add(pChild);
                }
            }
            rows.Add(pRow);
        }
    }
}

// Rows are matched by exact label. With two maps, an empty array on either side leaves the second
// map's rows as collected, which is how a run listing only its unmapped attributes passes through.
void CMapsDump::MergeRows()
{
    if (m_strSecondMap.IsEmpty()) {
        // The empty second array is released before the first takes its place. From here both
        // members share one array, which the destructor checks for.
        if (m_pRows != m_pFirstRows)
            delete m_pRows;
        m_pRows = m_pFirstRows;
        return;
    }
    if (m_pRows->IsEmpty() || m_pFirstRows->IsEmpty())
        return;
    for (INT_PTR i = 0; i < m_pRows->GetSize(); ++i) {
        const auto* pRow = static_cast<CRowType*>(m_pRows->GetAt(i));
        // Sources of the second map are generic attributes, so they become parent rows even if no
        // first-map row replaces them. WriteRow then puts them in the generic column instead of
        // the source column.
        for (INT_PTR k = 0; pRow->m_pSources && k < pRow->m_pSources->GetSize(); ++k)
            static_cast<CRowType*>(pRow->m_pSources->GetAt(k))->m_strMarker = "p";
    }
    for (INT_PTR g = 0; g < m_pFirstRows->GetSize(); ++g) {
        auto* pGeneric = static_cast<CRowType*>(m_pFirstRows->GetAt(g));
        for (INT_PTR i = 0; i < m_pRows->GetSize(); ++i) {
            const auto* pRow = static_cast<CRowType*>(m_pRows->GetAt(i));
            for (INT_PTR k = 0; pRow->m_pSources && k < pRow->m_pSources->GetSize(); ++k) {
                const auto* pChild = static_cast<CRowType*>(pRow->m_pSources->GetAt(k));
                // One generic row may be placed below several destination rows. If two first-map
                // rows share a label, the later one replaces the earlier. The pointer test skips a
                // slot that already holds this row.
                if (pChild != pGeneric && pChild->m_strName == pGeneric->m_strName) {
                    pGeneric->m_strMarker = "p";
                    pRow->m_pSources->SetAt(k, pGeneric); // the replaced row stays owned by the writer
                }
            }
        }
    }
}

// "C:\docs.v1\order.HTM" gives "orderJavaCode.HTM": the folder is cut off first, so its dot is not
// seen. Without any separator nSlash is -1 and Mid(0) keeps the whole name.
CString CMapsDump::CodePageName(const CString& outputPath)
{
    const int nSlash = std::max(outputPath.ReverseFind('/'), outputPath.ReverseFind('\\'));
    CString name = outputPath.Mid(nSlash + 1);
    const int nDot = name.ReverseFind('.');
    if (nDot >= 0)
        name = name.Left(nDot);
    return name + "JavaCode.HTM";
}

CString CMapsDump::CodePagePath(const CString& outputPath)
{
    const int nSlash = std::max(outputPath.ReverseFind('/'), outputPath.ReverseFind('\\'));
    return outputPath.Left(nSlash + 1) + CodePageName(outputPath);
}

// Each character is replaced once in a single pass, so an added "&" is not escaped again: "a<b &
// c" becomes "a&lt;b &amp; c".
std::string CMapsDump::Escape(const CString& text)
{
    std::string out;
    for (const char* p = text.GetString(); *p; ++p) {
        switch (*p) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += *p;
        }
    }
    return out;
}

std::string CMapsDump::PercentEncode(const CString& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char* p = text.GetString(); *p; ++p) {
        // The unsigned value keeps the table index within 0 to 15 for bytes above 127: byte 0xE9
        // becomes "%E9", where a negative char would index before the table.
        const auto c = static_cast<unsigned char>(*p);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The running number keeps anchors apart when rows share a comment, or when one generic row is
// written below several destinations: "Copy" gives "Copy_1", then "Copy_2".
CString CMapsDump::NextAnchor(const CString& base)
{
    ++m_nAnchor;
    CString anchor;
    anchor.Format("%s_%d", base.GetString(), m_nAnchor);
    return anchor;
}

// Gives the number of table lines a row covers, used as its rowspan. A row without sources takes
// one line itself; a destination over two generic attributes with 2 and 1 sources takes 3.
int CMapsDump::LeafCount(const CRowType& row)
{
    if (row.m_pSources == nullptr || row.m_pSources->IsEmpty())
        return 1;
    int n = 0;
    for (INT_PTR i = 0; i < row.m_pSources->GetSize(); ++i)
        n += LeafCount(*static_cast<const CRowType*>(row.m_pSources->GetAt(i)));
    return n;
}

void CMapsDump::Cell(const std::string& html, int nSpan)
{
    *m_pMainPage += Printf("<td align=left width=100 rowspan=%d> %s </td>\n", nSpan, html);
}

// Without code the cell is plain text, or a blank filler when there is no comment either. With
// code it becomes a link, and the code is appended to the other page under the same anchor.
void CMapsDump::CommentCell(const CRowType& row, int nSpan)
{
    if (row.m_strCode.IsEmpty()) {
        if (row.m_strComment.IsEmpty())
            Cell("&nbsp;", nSpan);
        else
            TextCell(row.m_strComment, nSpan);
        return;
    }
    const bool bNoComment = row.m_strComment.IsEmpty();
    // The link percent-encodes this name while the code page HTML-escapes it; a browser resolves
    // both to the same text. Both must therefore come from this one call, as a second call would
    // yield another number.
    const CString anchor = NextAnchor(bNoComment ? CString("Default_link") : row.m_strComment);
    const CString title = bNoComment ? CString("No comment") : row.m_strComment;
    *m_pMainPage += Printf("<td align=left width=100 rowspan=%d><a href=\"%s#%s\">%s</a></td>\n", nSpan,
                           PercentEncode(CodePageName(m_strOutputPath)), PercentEncode(anchor), Escape(title));
    std::string& code = *m_pCodePage;
    code += "<h4><a name=\"";
    code += Escape(anchor);
    code += "\">";
    code += Escape(title);
    code += "</a></h4>\n";
    code += Escape(row.m_strCode);
}

// Only rows without sources open a table line; a row with sources appears through the cells that
// its first leaf writes. The stack holds the rows above, outermost first, and is restored before
// returning.
void CMapsDump::WriteRow(CRowType* pRow, std::vector<CRowType*>& stack)
{
    std::string& page = *m_pMainPage;
    const bool bParentRow = pRow->m_strMarker == "p";
    if (pRow->m_pSources == nullptr || pRow->m_pSources->IsEmpty()) {
        pRow->m_bWritten = 1;
        page += "<tr align=right bgcolor=\"#ccccc99\">\n";
        // With nothing above it, the row is itself a destination attribute, so blank cells fill
        // the columns to its left: three in a five-column table, one in a three-column table.
        if (bParentRow && stack.empty()) {
            // A destination attribute at which no link arrives.
            if (m_bIncludeSecond) {
                Cell("&nbsp;", 1);
                Cell("&nbsp;", 1);
            }
            Cell("&nbsp", 1);
            CommentCell(*pRow, 1);
            TextCell(pRow->m_strName, 1);
        } else {
            // A generic attribute at which no source arrives: a blank source cell and its own
            // action cell come before its name, so the name lands in the third column.
            if (bParentRow && m_bIncludeSecond) {
                Cell("&nbsp;", 1);
                CommentCell(*pRow, 1);
            }
            TextCell(pRow->m_strName, 1);
            // The first leaf below a row holds that row's cells, spanning
            // all its leaves; so for each row above whose first leaf this is.
            if (pRow->m_nIndex == 0) {
                // Going from the nearest row outwards yields the columns from left to right. For
                // destination D over G1 (sources a, b) and G2 (source c), leaf a writes G1 with
                // span 2 and D with span 3, b writes only its name, and c writes G2 with span 1.
                for (size_t k = stack.size(); k-- > 0;) {
                    const CRowType& above = *stack[k];
                    const int nSpan = LeafCount(above);
                    CommentCell(above, nSpan);
                    TextCell(above.m_strName, nSpan);
                    // A row above holds the index of the child being written. A nonzero index
                    // means an earlier child already wrote that row's cells; writing them again
                    // would shift the columns.
                    if (k == 0 || stack[k - 1]->m_nIndex != 0)
                        break;
                }
            }
        }
        page += "</tr>\n";
    }
    if (pRow->m_pSources == nullptr)
        return;
    stack.push_back(pRow);
    for (INT_PTR i = 0; i < pRow->m_pSources->GetSize(); ++i) {
        auto* pChild = static_cast<CRowType*>(pRow->m_pSources->GetAt(i));
        pChild->m_nIndex = static_cast<int>(i);
        // While its children are written, a row's index means the current child, not its own place
        // among its siblings. The test on the rows above in the leaf branch depends on this.
        pRow->m_nIndex = static_cast<int>(i);
        WriteRow(pChild, stack);
    }
    stack.pop_back();
}

void CMapsDump::BuildPages(std::string& mainPage, std::string& codePage)
{
    std::string main;
    std::string code;
    m_pMainPage = &main;
    m_pCodePage = &code;
    // Restarting the count makes repeated builds of the same rows give the same anchors.
    m_nAnchor = 0;

    main += "<!doctype html public \"-//w3c//dtd html 4.0 transitional//en\">\n";
    main += "<html>\n";
    main += kRule;
    main += "<p align=center style='text-align:center'>\n";
    main += "<body bgcolor = \"#cccccc\">\n";
    main += "<h1 align=center style='text-align:center'>Map Document</h1>\n";
    main += kRule;
    main += "<h4 align=left>Map Name: <i>";
    main += Escape(m_strMap);
    if (!m_strSecondMap.IsEmpty()) {
        main += " & ";
        main += Escape(m_strSecondMap);
    }
    main += "</i></h4>\n";
    main += "<table align=center border=1 cellpadding=1 cellspacing=0 width=500>\n";
    main += "<tr bgcolor=\"#009999\">\n";
    main += "<td align=center width=100> <b> SrcBO Attribute Name </b> </td>\n";
    main += "<td align=middle width=100> <b> Mapping Action </b></td>\n";
    // The column count follows m_bIncludeSecond, while the heading and the merge follow
    // m_strSecondMap. The two must agree for the cells to line up with these headings.
    if (m_bIncludeSecond) {
        main += "<td align=middle width=100> <b> GenericBO Attribute Name </b> </td>\n";
        main += "<td align=middle width=100> <b> Mapping Action </b> </td>\n";
    }
    main += "<td align=middle width=100> <b> DestBO Attribute Name </b> </td>\n";
    main += "</tr>\n";

    code += "<!doctype html public \"-//w3c//dtd html 4.0 transitional//en\">\n";
    code += "<html>\n";
    code += "<pre>\n";

    for (INT_PTR i = 0; i < m_pRows->GetSize(); ++i) {
        std::vector<CRowType*> stack;
        WriteRow(static_cast<CRowType*>(m_pRows->GetAt(i)), stack);
    }

    main += "</table>\n";
    main += "<h4 align=left>The table shows how an attribute of a source business object is mapped to an attribute "
            "of a destination business object. To display Java code for a particular attribute, click on its Mapping "
            "action hyperlink.</d>\n";
    main += "</h4>\n";
    main += "<p align=center style='text-align:center'>\n";
    main += kRule;
    main += "<h5 align=center>";
    main += kMaker;
    main += "</h5>\n";
    main += "</body>\n";
    main += "</html>\n";

    code += "</pre>\n";
    code += "</body>\n";
    code += "</html>\n";

    // Both pointers refer to local strings, so they are cleared before those go out of scope. Cell
    // and CommentCell work only between the assignment above and this point.
    m_pMainPage = nullptr;
    m_pCodePage = nullptr;
    mainPage = ToCrLf(main);
    codePage = ToCrLf(code);
}

int CMapsDump::WriteDocument()
{
    std::string mainPage;
    std::string codePage;
    BuildPages(mainPage, codePage);
    // An empty path is refused before either file is touched.
    if (m_strOutputPath.IsEmpty())
        return EINVAL;
    // The code page goes first so that a newly written main page has its link targets in place.
    if (const int nError = AfxReplaceFile(CodePagePath(m_strOutputPath), codePage))
        return nError;
    return AfxReplaceFile(m_strOutputPath, mainPage);
}

int WriteMapDocumentation(const MapDocJob& job, const MapOpener& open)
{
    CMapsDump dump(job.map, job.secondMap, job.outputPath, job.nMode, job.bIncludeSecond ? 1 : 0);
    const auto collect = [&](const CString& name, int nFlag) {
        const CNativeMapModel* pModel = open ? open(name) : nullptr;
        if (pModel == nullptr)
            return false;
        // The rows must be collected before the next open, which may invalidate this model.
        dump.CollectRows(nFlag, *pModel);
        return true;
    };
    bool bOpened = false;
    if (job.secondMap.IsEmpty())
        bOpened = collect(job.map, 1);
    else if (job.nMode == MapDocUnmapped)
        bOpened = collect(job.secondMap, 0);
    else
        bOpened = collect(job.map, 1) && collect(job.secondMap, 0);
    // A map that fails to open ends the job before any page is written. In the two-map case the
    // second is not even opened when the first fails.
    if (!bOpened)
        return ENOENT;
    dump.MergeRows();
    return dump.WriteDocument();
}

} // namespace mapwrightclassic
