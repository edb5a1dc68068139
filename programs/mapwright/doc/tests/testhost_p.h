// The tests' host of the map document: a recording host with its own
// server facade, a scripted operation dialog, and a view that records the
// hints the document sends.
#pragma once

#include <mapwrightdoc/cmaphint.h>
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/czthbxserver.h>

#include <afx/cview.h>
#include <utils/busobj.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace mapwrighttest {

class CTestHost : public mapwright::CMapwrightHost {
public:
    CTestHost() { m_pPrevious = mapwright::SetMapwrightHost(this); }
    ~CTestHost() override { mapwright::SetMapwrightHost(m_pPrevious); }

    mapwright::CZTHBXServer& GetServer() override { return m_server; }
    CWnd* GetMainWnd() override { return nullptr; }
    void AddOutputLine(const CString& strLine) override { m_lines.emplace_back(strLine.GetString()); }
    void ShowTestTabs(bool bShow) override { m_testTabs.push_back(bShow); }
    int RunOperationDialog(COperationBase* pOperation) override
    {
        ++m_nDialogs;
        if (m_editDialog)
            m_editDialog(pOperation);
        return m_nDialogResult;
    }

    bool GetPreference(const CString& strName) override { return m_preferences.count(strName.GetString()) > 0; }
    void ShowPropertiesSheet(bool bWithBusObjPage, const CString& strVarName) override
    {
        m_sheets.push_back(std::string(bWithBusObjPage ? "properties:" : "properties") + strVarName.GetString());
    }
    void ShowAddBusObjSheet(CBusObjTmp* pTemporary) override
    {
        m_sheets.push_back(pTemporary != nullptr ? "add:" + std::string(pTemporary->m_strVarName.GetString()) : "add");
    }
    DWORD GetDropKeyMask(int nDropKind) override
    {
        const auto found = m_dropKeys.find(nDropKind);
        return found != m_dropKeys.end() ? found->second : CMapwrightHost::GetDropKeyMask(nDropKind);
    }
    // The maps' dialogs and the new-map wizard as the test scripts them (cancelled without a script).
    bool ChooseProjectMaps(CString& strProject, CStringArray& maps) override
    {
        return m_openMaps && m_openMaps(strProject, maps);
    }
    bool ChooseSaveAsMap(CString& strProject, CString& strName) override
    {
        return m_saveAs && m_saveAs(strProject, strName);
    }
    bool RunNewMapWizard(mapwright::NewMapChoices& choices) override { return m_newMap && m_newMap(choices); }
    bool ChooseMapsToCompile(std::vector<mapwright::ProjectMaps>& chosen) override
    {
        return m_compileAll && m_compileAll(chosen);
    }

    mapwright::CZTHBXServer m_server;
    std::set<std::string> m_preferences; // the preferences that are on
    std::map<int, DWORD> m_dropKeys;     // key map entries other than the defaults
    std::function<bool(CString&, CStringArray&)> m_openMaps;
    std::function<bool(CString&, CString&)> m_saveAs;
    std::function<bool(mapwright::NewMapChoices&)> m_newMap;
    std::function<bool(std::vector<mapwright::ProjectMaps>&)> m_compileAll;
    std::vector<std::string> m_lines;
    std::vector<bool> m_testTabs;
    std::vector<std::string> m_sheets; // the sheets shown, with the variable they were shown for
    int m_nDialogs = 0;
    int m_nDialogResult = 1;
    std::function<void(COperationBase*)> m_editDialog;

private:
    mapwright::CMapwrightHost* m_pPrevious = nullptr;
};

struct RecordedHint {
    LPARAM nHint;
    int nNumber;
    std::string text;
    bool operator==(const RecordedHint&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const RecordedHint& h)
{
    return out << "{" << h.nHint << ", " << h.nNumber << ", \"" << h.text << "\"}";
}

// A view without a window that records every hint.
class CRecordingView : public CView {
public:
    CRecordingView() = default;
    ~CRecordingView() override = default;
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM lHint, CObject* pHint) override
    {
        const auto* pMapHint = dynamic_cast<mapwright::CMapHint*>(pHint);
        m_hints.push_back({lHint, pMapHint != nullptr ? pMapHint->m_nNumber : -1,
                           pMapHint != nullptr ? std::string(pMapHint->m_strText.GetString()) : std::string()});
    }
    std::vector<RecordedHint> m_hints;
};

} // namespace mapwrighttest
