// Shared by Connwright's library tests: the server link with the console's
// answers scripted (connected or not; nothing reaches a console) and a host
// in place of the program that records the results bar's lines and answers
// the save questions with one path (none: the save is cancelled); the file
// save runs at once.
#pragma once

#include <connwrightcore/cztserver.h>
#include <connwrightdoc/cconnwrighthost.h>

#include <afx/cstring.h>

#include <functional>
#include <string>
#include <vector>

class CWnd;

namespace connwrighttest {

class ScriptedServer : public connwright::CZTServer {
public:
    bool m_bUp = false;

protected:
    bool ConsoleConnected() override { return m_bUp; }
    bool ConsoleLogOn() override { return m_bUp; }
    bool ConsoleInitSecurity() override { return true; }
};

template <class Server = connwright::CZTServer> class RecordingHost : public connwright::CConnwrightHost {
public:
    connwright::CZTServer& GetServer() override { return m_server; }
    CWnd* GetMainWnd() override { return nullptr; }
    void AppendResult(const CString& strLine) override { m_lines.emplace_back(strLine.GetString()); }
    void ClearResults() override { m_lines.clear(); }
    void SetStatusText(const CString&) override {}
    bool IsProjectMode() override { return false; }
    bool ChooseSaveFile(const CString&, CString& strPath) override
    {
        strPath = m_strPath;
        return !strPath.IsEmpty();
    }
    bool ChooseSaveAsFile(const CString&, CString& strPath, bool& bRename) override
    {
        strPath = m_strPath;
        bRename = false;
        return !strPath.IsEmpty();
    }
    bool ChooseSaveProject(const CString&, CString&) override { return false; }
    bool ChooseSaveAsObject(CString&, CString&) override { return false; }
    bool RunSaveStatus(const CString&, const std::function<bool()>& write) override { return write(); }

    // The lines, each ended by a line feed.
    std::string Joined() const
    {
        std::string text;
        for (const std::string& s : m_lines)
            text += s + "\n";
        return text;
    }

    Server m_server;
    std::vector<std::string> m_lines;
    CString m_strPath;
};

} // namespace connwrighttest
