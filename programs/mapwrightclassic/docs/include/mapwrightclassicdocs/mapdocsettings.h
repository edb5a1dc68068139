// What the documentation settings dialog decides without its window: the
// check of the chosen maps and output file, the documentation mode of the
// three options, and the two map lists that each ask the server at most
// once per filter text until refreshed.
#pragma once

#include <mapwrightclassicdocs/mapwrightclassicdocs_export.h>

#include <afx/cstring.h>

#include <functional>
#include <vector>

namespace mapwrightclassic {

// Message ids of the settings' check.
enum MapDocSettingsMessage : UINT {
    kIdsDocNamesMissing = 33687, // a map name or the output file is empty
    kIdsDocNoFolder = 33688,     // the output's folder is not there
    kIdsDocNoFileName = 33689,   // the file name is blank
    kIdsDocOverwrite = 33690,    // asked (Yes/No): the file exists
};

struct MapDocSettingsCheck {
    UINT nMessage = 0;    // 0 when the settings hold; else the message to show
    CString outputPath;   // the output file as it will be written
    bool bExists = false; // a file of that name is there: ask kIdsDocOverwrite
};

// The map name (and the second when bIncludeSecond) and the output file
// must be given; the output's folder must exist and its file name not be
// blank. The output gets ".HTM" unless it ends in ".htm" or ".HTM".
MAPWRIGHTCLASSICDOCS_EXPORT MapDocSettingsCheck CheckMapDocSettings(const CString& map, const CString& secondMap,
                                                                    bool bIncludeSecond, const CString& outputPath);

// Option 1: mapped attributes; else option 2: unmapped; else all.
MAPWRIGHTCLASSICDOCS_EXPORT int MapDocModeOf(bool bOption1, bool bOption2);

// The contents of the two drop-down lists. names(filter, relation) asks the
// server: an empty filter for all native maps, else the maps related to the
// filter (relation 0 for the first list, 1 for the second).
class MAPWRIGHTCLASSICDOCS_EXPORT MapDocNameLists {
public:
    using NameSource = std::function<std::vector<CString>(const CString& filter, int nRelation)>;
    explicit MapDocNameLists(NameSource names) : m_names(std::move(names)) {}

    // The first list, filtered by the second map's name; false when the
    // list stays as it was (same filter, no refresh since).
    bool FillFirst(const CString& secondMap);
    bool FillSecond(const CString& map);
    // Both lists emptied; the next drop-down of each asks again.
    void Refresh();

    const std::vector<CString>& First() const { return m_first; }
    const std::vector<CString>& Second() const { return m_second; }
    // The entry of the first list that matches the name whole, ignoring
    // case (the combo box's exact search); -1 when none.
    int FindInFirst(const CString& name) const;

private:
    bool Fill(const CString& filter, int nRelation, CString& key, bool& bReload, std::vector<CString>& list);

    NameSource m_names;
    CString m_secondKey;
    CString m_firstKey;
    bool m_bReloadFirst = true;
    bool m_bReloadSecond = true;
    std::vector<CString> m_first;
    std::vector<CString> m_second;
};

} // namespace mapwrightclassic
