// What the grid tests share: definitions made in a project's data manager
// (no console), an editor host that records what the grid asks of it, and
// the grid in an offscreen window.
#pragma once

#include <bowrightgrids/attrgridhost.h>
#include <bowrightgrids/cattrgridctrl.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>

#include <afx/cwnd.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace gridtest {

inline constexpr const char* kProject = "GridTests";

struct AttrSpec {
    const char* name;
    const char* type = "String";
    const char* maxLength = "255";
    const char* defaultValue = "";
};

// The project's data manager (made without a console).
srvlink2::CDataManager* Manager();
// A definition of the project with exactly these attributes (positions 1..n),
// replacing what a definition of that name had; "Object..." types, that is
// any type that is not basic, make contained attributes.
srvlink2::CRZBusObjDef* Define(const char* name, std::initializer_list<AttrSpec> attrs);
// The attribute names in array order, joined by ",".
std::string Names(srvlink2::CRZBusObjDef* def);
// The positions in array order, joined by ",".
std::string Positions(srvlink2::CRZBusObjDef* def);

class TestHost : public bowright::CAttrGridHost {
public:
    srvlink2::CRZBusObjDef* GetDefinition() override { return m_pDef; }
    CMapStringToOb& OpenedDefinitions() override { return m_opened; }
    void SetModifiedFlag(BOOL bModified) override
    {
        m_bModified = bModified;
        ++m_nModifiedCalls;
    }
    void RefreshTitle() override { ++m_nTitles; }
    HWND GetViewWindow() override { return m_hView; }
    void OpenDefinition(srvlink2::CRZBusObjDef* def) override { m_opens.push_back(def); }
    bool AskNewDefinitionName(CString& name, CString& info) override
    {
        if (m_strNewName.IsEmpty())
            return false;
        name = m_strNewName;
        info = "new info";
        return true;
    }
    void NotifyNameAdded(const CString& name) override { m_added.push_back(name); }
    void RegisterPendingPath(srvlink2::CRZBusObjDef* key, srvlink2::CPointerArray& path) override;

    srvlink2::CRZBusObjDef* m_pDef = nullptr;
    CMapStringToOb m_opened;
    BOOL m_bModified = FALSE;
    int m_nModifiedCalls = 0;
    int m_nTitles = 0;
    HWND m_hView = nullptr;
    CString m_strNewName;
    std::vector<srvlink2::CRZBusObjDef*> m_opens;
    std::vector<CString> m_added;
    // Each registered path as names "key:holder>...>edited".
    std::vector<std::string> m_paths;
};

// A window that answers a claim of a definition as a view would, and
// records it.
class ClaimWindow : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::vector<CString> m_claims;
    LRESULT m_answer = 202;
};

// The attribute grid of a definition in an offscreen window.
class GridFixture : public testing::Test {
protected:
    void TearDown() override;
    // Shows def in a new grid (a second call replaces the first grid).
    bowright::CAttrGridCtrl& Open(srvlink2::CRZBusObjDef* def);
    // Column c of every row, joined by "|".
    std::string Column(ROWCOL col);
    // Types text into a cell and stores it as a person would.
    void Type(ROWCOL row, ROWCOL col, const char* text);
    void SelectRows(ROWCOL first, ROWCOL last);

    TestHost m_host;
    std::unique_ptr<CWnd> m_parent;
    std::unique_ptr<bowright::CAttrGridCtrl> m_grid;
};

} // namespace gridtest
