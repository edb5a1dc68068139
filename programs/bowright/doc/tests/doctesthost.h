// A host for the document library's tests: it keeps the results bar's lines
// and the status texts, and opens no window (the definitions asked for are
// listed).
#pragma once

#include <bowrightdoc/cbowrighthost.h>

#include <srvlink2/crzbusobjdef.h>

#include <afx/cstring.h>

#include <string>
#include <vector>

namespace bowrighttest {

class CTestHost : public bowright::CBowrightHost {
public:
    CTestHost() { m_pBefore = bowright::SetBowrightHost(this); }
    ~CTestHost() override { bowright::SetBowrightHost(m_pBefore); }

    bowright::CBowrightDoc* FindDocument(srvlink2::CRZBusObjDef* /*pDef*/) override { return nullptr; }
    bowright::CBowrightDoc* OpenDefinition(srvlink2::CRZBusObjDef* pDef) override
    {
        m_opened.push_back(static_cast<const char*>(pDef->m_strName));
        return nullptr;
    }
    void AddResultLine(const CString& strLine, int /*nMode*/) override { m_lines.emplace_back(strLine); }
    void ShowResultsBar() override {}
    void SetStatusText(const CString& strText) override { m_status = static_cast<const char*>(strText); }
    CWnd* GetMainWnd() override { return nullptr; }

    // How many lines hold the text.
    int Count(const std::string& text) const
    {
        int n = 0;
        for (const std::string& line : m_lines)
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    std::vector<std::string> m_lines;
    std::vector<std::string> m_opened;
    std::string m_status;

private:
    bowright::CBowrightHost* m_pBefore = nullptr;
};

} // namespace bowrighttest
