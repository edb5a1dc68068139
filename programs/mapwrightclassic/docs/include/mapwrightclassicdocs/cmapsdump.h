// The HTML documentation of a native map (CMapsDump): a main page with one
// table that shows, for each destination attribute, the source attributes
// that feed it, its mapping comment and its label, and a code page with
// the mapping code that the comment cells link to. Two maps (source to
// generic, generic to destination) can be documented as one chain in five
// columns.
#pragma once

#include <mapwrightclassicdocs/mapwrightclassicdocs_export.h>

#include <afx/cobarray.h>
#include <afx/cobject.h>
#include <afx/cstring.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mapwrightclassic {

class CNativeMapModel;

// One row group of the table: an attribute and the rows below it.
class MAPWRIGHTCLASSICDOCS_EXPORT CRowType : public CObject {
public:
    CString m_strName;
    CString m_strComment;
    CString m_strCode;
    CObArray* m_pSources = nullptr; // CRowType, not owned (the writer owns every row)
    int m_bWritten = 0;
    int m_nSources = 0;
    int m_nIndex = 0;
    CString m_strMarker = "p";
    ~CRowType() override { delete m_pSources; }
};

// Documentation modes: which attributes get rows.
enum MapDocMode { MapDocMapped = 1, MapDocUnmapped = 2, MapDocAll = 3 };

class MAPWRIGHTCLASSICDOCS_EXPORT CMapsDump {
public:
    // The closing heading's maker.
    static constexpr const char* kMaker = "Mapwrightclassic";

    CMapsDump(const CString& map, const CString& secondMap, const CString& outputPath, int nMode, int bIncludeSecond);
    virtual ~CMapsDump();
    CMapsDump(const CMapsDump&) = delete;
    CMapsDump& operator=(const CMapsDump&) = delete;

    // Fills the rows of the first map (flag 1) or of the second (flag 0)
    // from the destination slots of the map loaded in model.
    void CollectRows(int nFlag, const CNativeMapModel& model);
    // One map: the first map's rows are written. Two maps: each generic
    // attribute below a second-map row is replaced by the first map's row
    // of that label.
    void MergeRows();
    // Writes the code page, then the main page, each replacing its file in
    // one step: a page is there whole or not at all, and the main page is
    // not written when the code page could not be. 0 or an errno value.
    int WriteDocument();

    // The two pages as they are written (CR LF line ends), for WriteDocument
    // and the tests.
    void BuildPages(std::string& mainPage, std::string& codePage);

    // The code page's path: the output path's file name up to its last "."
    // (the whole name when it has none), followed by "JavaCode.HTM", in the
    // output's folder. A dot in a folder name is not the extension's.
    static CString CodePagePath(const CString& outputPath);
    // The code page's name alone: the link target of the main page, which
    // stands in the same folder.
    static CString CodePageName(const CString& outputPath);
    // Texts from the map, as HTML: & < > " ' escaped.
    static std::string Escape(const CString& text);
    // A link's target or fragment: every byte but the unreserved characters
    // of a URL as %XX.
    static std::string PercentEncode(const CString& text);

    const CObArray& Rows() const { return *m_pRows; }

    CString m_strMap;
    CString m_strSecondMap;
    CString m_strOutputPath;
    int m_nMode;
    int m_bIncludeSecond;

private:
    CRowType* NewRow();
    void WriteRow(CRowType* pRow, std::vector<CRowType*>& stack);
    void CommentCell(const CRowType& row, int nSpan);
    void TextCell(const CString& text, int nSpan) { Cell(Escape(text), nSpan); }
    void Cell(const std::string& html, int nSpan);
    CString NextAnchor(const CString& base);
    static int LeafCount(const CRowType& row);

    CObArray* m_pRows;
    CObArray* m_pFirstRows;
    std::vector<std::unique_ptr<CRowType>> m_allRows; // every row made, owned here
    std::string* m_pMainPage = nullptr;               // while the pages are built
    std::string* m_pCodePage = nullptr;
    int m_nAnchor = 0;
};

// The document's documentation command after its settings dialog: the maps
// opened in turn (one map; the second only for two maps listing unmapped
// attributes; else the first, then the second), their rows collected,
// merged and written. open gives the model of a map opened by name (the
// document's own, valid until the next open), null when it cannot be
// opened. 0, ENOENT when a map could not be opened (nothing written), or
// WriteDocument's error.
struct MapDocJob {
    CString map;
    CString secondMap;
    CString outputPath;
    int nMode = MapDocMapped;
    bool bIncludeSecond = false;
};
using MapOpener = std::function<const CNativeMapModel*(const CString& name)>;
MAPWRIGHTCLASSICDOCS_EXPORT int WriteMapDocumentation(const MapDocJob& job, const MapOpener& open);

} // namespace mapwrightclassic
