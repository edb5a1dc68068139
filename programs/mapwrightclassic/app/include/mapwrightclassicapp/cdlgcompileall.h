// CDlgCompileAll and its grid CGridCompileAll: the server's native maps,
// one row each, a compile check box per map, a second box only for the
// maps kept before maps became XML documents (the column shown when any
// map has one) and the map's name. Check All and Clear All work on the
// boxes; OK writes them back into the caller's data (a map chosen for
// compiling that has a second box is taken with it, the box checked on
// screen) and asks before it closes; nothing chosen keeps it open.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <mapwrightclassictools/breakpointsandcompile.h>

#include <afx/cdialog.h>
#include <gridkit/cgridwnd.h>

#include <memory>

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CGridCompileAll : public CGridWnd {
public:
    static constexpr ROWCOL kCompileCol = 1;

    // The caller's data, kept (not owned) until ReadBack.
    void SetData(CompileAllData& data);
    void InitGrid();
    void CheckAll();
    void ClearAll();
    // The boxes written back into the data; the counts of second flags
    // and of compile flags set.
    void ReadBack(int& nSecond, int& nCompile);

    bool HasSecondColumn() const { return m_pChecks != nullptr && m_pChecks->HasSecondColumn(); }
    ROWCOL NameCol() const { return HasSecondColumn() ? 3 : 2; }

private:
    void ShowChecks();
    void TakeChecks();

    CompileAllData* m_pData = nullptr;
    std::unique_ptr<CompileAllChecks> m_pChecks;
};

class MAPWRIGHTCLASSICAPP_EXPORT CDlgCompileAll : public CDialog {
public:
    explicit CDlgCompileAll(CWnd* pParent = nullptr);

    void SetData(CompileAllData& data) { m_grid.SetData(data); }
    BOOL OnInitDialog() override;
    void OnOK() override;

    CGridCompileAll m_grid;

protected:
    afx_msg void OnCheckAll();
    afx_msg void OnClearAll();
    DECLARE_MESSAGE_MAP()
};

} // namespace mapwrightclassic
