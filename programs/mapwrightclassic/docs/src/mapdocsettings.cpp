/*
 * Checks what was chosen for a map's documentation and keeps the map names offered for choosing.
 * CheckMapDocSettings stops at the first problem and returns its message; otherwise it returns the
 * completed path and whether something already stands there. MapDocNameLists holds two lists, each
 * filtered by the map named for the other, and asks m_names again when the filter differs or
 * Refresh has set the reload flags.
 */
#include <mapwrightclassicdocs/mapdocsettings.h>

#include <sys/stat.h>

namespace mapwrightclassic {

namespace {

bool IsFolder(const CString& path)
{
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsThere(const CString& path)
{
    struct stat st {};
    return ::stat(path, &st) == 0;
}

} // namespace

MapDocSettingsCheck CheckMapDocSettings(const CString& map, const CString& secondMap, bool bIncludeSecond,
                                        const CString& outputPath)
{
    MapDocSettingsCheck check;
    if (map.IsEmpty() || (bIncludeSecond && secondMap.IsEmpty()) || outputPath.IsEmpty()) {
        check.nMessage = kIdsDocNamesMissing;
        return check;
    }
    // Folder, file name and extension, as the path splitter parts them.
    const int nSlash = outputPath.ReverseFind('/');
    // Without a slash nSlash is -1, so the folder is empty and "Order.htm" ends at
    // kIdsDocNoFolder.
    const CString folder = outputPath.Left(nSlash + 1);
    CString name = outputPath.Mid(nSlash + 1);
    CString extension;
    const int nDot = name.ReverseFind('.');
    if (nDot >= 0) {
        extension = name.Mid(nDot);
        name = name.Left(nDot);
    }
    if (folder.IsEmpty() || !IsFolder(folder)) {
        check.nMessage = kIdsDocNoFolder;
        return check;
    }
    // Trimmed after the extension is cut off, so "   .htm" counts as having no name.
    name.TrimLeft();
    if (name.IsEmpty()) {
        check.nMessage = kIdsDocNoFileName;
        return check;
    }
    check.outputPath = folder + name + extension;
    // Other spellings gain a second extension: "Order.html" becomes "Order.html.HTM".
    if (extension != ".htm" && extension != ".HTM")
        check.outputPath += ".HTM";
    check.bExists = IsThere(check.outputPath);
    return check;
}

int MapDocModeOf(bool bOption1, bool bOption2)
{
    return bOption1 ? 1 : bOption2 ? 2 : 3;
}

bool MapDocNameLists::Fill(const CString& filter, int nRelation, CString& key, bool& bReload,
                           std::vector<CString>& list)
{
    if (filter == key && !bReload)
        return false;
    bReload = false;
    key = filter;
    list.clear();
    if (m_names)
        list = m_names(filter, nRelation);
    return true;
}

bool MapDocNameLists::FillFirst(const CString& secondMap)
{
    return Fill(secondMap, 0, m_firstKey, m_bReloadFirst, m_first);
}

bool MapDocNameLists::FillSecond(const CString& map)
{
    return Fill(map, 1, m_secondKey, m_bReloadSecond, m_second);
}

void MapDocNameLists::Refresh()
{
    m_first.clear();
    m_second.clear();
    // Empty keys alone would not force a new question, since an empty filter is a valid one; the
    // flags do.
    m_firstKey.Empty();
    m_secondKey.Empty();
    m_bReloadFirst = true;
    m_bReloadSecond = true;
}

int MapDocNameLists::FindInFirst(const CString& name) const
{
    for (size_t i = 0; i < m_first.size(); ++i)
        if (m_first[i].CompareNoCase(name) == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace mapwrightclassic
