// The breakpoint list's rows and the compile-all dialog's data and
// confirmation, without their windows.
#pragma once

#include <mapwrightclassictools/mapwrightclassictools_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <vector>

namespace mapwrightclassic {

class CNativeMapModel;
class CObjMapBODefAttr;

// Every attribute of every window (depth first, in window order) whose
// breakpoint state is not 0.
MAPWRIGHTCLASSICTOOLS_EXPORT std::vector<CObjMapBODefAttr*> BreakpointAttributes(const CNativeMapModel& model);

// One row per native map, in the server's order: its name, its compile flag
// (1 for every map) and its second flag (1 for a map kept before maps
// became XML documents).
struct CompileAllData {
    std::vector<CString> names;
    std::vector<WORD> compile;
    std::vector<WORD> second;
};
struct NativeMapEntry {
    CString name;
    CString structureVersion;
};
MAPWRIGHTCLASSICTOOLS_EXPORT CompileAllData MakeCompileAllData(const std::vector<NativeMapEntry>& maps);

// The check boxes of the compile-all grid over its data: every row has a
// compile box; a row whose second flag was set has a second box (the grid
// shows that column when any row has one), the others an empty cell.
class MAPWRIGHTCLASSICTOOLS_EXPORT CompileAllChecks {
public:
    explicit CompileAllChecks(const CompileAllData& data);
    bool HasSecondColumn() const { return m_bSecondColumn; }
    bool HasSecondBox(size_t nRow) const { return m_hasSecond[nRow]; }
    // A person's click; a row without a second box takes none.
    void SetCompile(size_t nRow, bool bOn) { m_compile[nRow] = bOn; }
    void SetSecond(size_t nRow, bool bOn);
    bool Compile(size_t nRow) const { return m_compile[nRow]; }
    bool Second(size_t nRow) const { return m_second[nRow]; }
    size_t RowCount() const { return m_compile.size(); }
    // Every box of both columns checked.
    void CheckAll();
    // Every compile box cleared; the second column stays.
    void ClearAll();
    // Writes the boxes back into data; a map chosen for compiling that has
    // a second box is always taken with it (the box is checked again).
    // The numbers of second flags and of compile flags set.
    void ReadBack(CompileAllData& data, int& nSecond, int& nCompile);

private:
    std::vector<bool> m_compile;
    std::vector<bool> m_hasSecond;
    std::vector<bool> m_second;
    bool m_bSecondColumn = false;
};

// What OK of the compile-all dialog shows: kIdsNothingChosen (the dialog
// stays open) when both counts are below 1; else the question (33749 for
// fewer than two maps to compile, 33684 otherwise) with the part text for
// the second column's count (none for 0, 33748 for 1, 33683 for more).
enum : UINT {
    kIdsNothingChosen = 33682,
    kIdsCompileQuestionOne = 33749,
    kIdsCompileQuestionMany = 33684,
    kIdsSecondPartOne = 33748,
    kIdsSecondPartMany = 33683,
};
struct CompileAllConfirmation {
    UINT nMessage = 0;  // kIdsNothingChosen, or 0 when a question is asked
    UINT nQuestion = 0; // Yes/No
    UINT nPart = 0;     // 0: an empty part text
};
MAPWRIGHTCLASSICTOOLS_EXPORT CompileAllConfirmation ConfirmCompileAll(int nSecond, int nCompile);

} // namespace mapwrightclassic
