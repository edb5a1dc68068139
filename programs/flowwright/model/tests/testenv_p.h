// What the template model's tests share: a recording host, the message
// boxes' texts, files and fixtures.
#pragma once

#include <flowwrightmodel/cdiagramcolors.h>
#include <flowwrightmodel/cflowwrighthost.h>
#include <flowwrightmodel/cztuniqid.h>

#include <afx/msgboxscript.h>

#include <testsupport/boxtexts.h>
#include <testsupport/files.h>

#include <ctime>
#include <string>
#include <vector>

namespace flowwrighttest {

// The time the tests pin the process clock to: 2026-12-15 21:05:09 GMT.
inline constexpr time_t kPinnedTime = 1797368709;

// The host of the tests: a generator and colours of its own, the options
// that are on, and the options asked for.
class CTestHost : public flowwright::CFlowwrightHost {
public:
    CTestHost() { m_pPrevious = flowwright::SetFlowwrightHost(this); }
    ~CTestHost() override { flowwright::SetFlowwrightHost(m_pPrevious); }

    flowwright::CZTUniqID& GetUniqID() override { return m_uniqID; }
    flowwright::CDiagramColors& GetDiagramColors() override { return m_colors; }
    bool GetOption(const CString& strName) override
    {
        m_asked.emplace_back(strName.GetString());
        for (const std::string& on : m_optionsOn)
            if (on == strName.GetString())
                return true;
        return false;
    }

    flowwright::CZTUniqID m_uniqID;
    flowwright::CDiagramColors m_colors;
    std::vector<std::string> m_optionsOn;
    std::vector<std::string> m_asked;

private:
    flowwright::CFlowwrightHost* m_pPrevious = nullptr;
};

using testsupport::BoxTexts;
using testsupport::ReadFile;
using testsupport::WriteFile;
// A fresh, empty folder below TMPDIR for one test.
inline std::string MakeTempDir()
{
    return testsupport::MakeTempDir("flowwright");
}
std::string FixturePath(const char* pszName);

} // namespace flowwrighttest
