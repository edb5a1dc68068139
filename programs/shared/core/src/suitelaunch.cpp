/*
 * Starts another program of the suite and moves a password from a descriptor into the command
 * line. LaunchSuiteProgram returns the child's process id, or -1 when the launch fails, without
 * waiting for the child. ReadPasswordFd consumes the descriptor number and uses WipePassword to
 * clear the old password before storing the new one.
 */
#include <suiteprogramcore/suitelaunch.h>

#include <suiteprogramcore/csuitecommandline.h>

#include <win/programlaunch.h>

#include <cstring>
#include <strings.h>
#include <sys/wait.h>
#include <thread>

namespace suite {

CString ToolProgram(unsigned nTool)
{
    const char* pszProgram = AfxSuiteToolProgram(nTool);
    return pszProgram != nullptr ? CString(pszProgram) : CString();
}

int LaunchSuiteProgram(const CString& strFolder, const CString& strProgram, const std::vector<std::string>& args,
                       const char* pszPassword)
{
    pid_t pid = -1;
    if (!AfxLaunchProgram(strFolder.GetString(), strProgram.GetString(), args, pszPassword, &pid))
        return -1;
    // Nobody waits for the program: reaped when it ends, so it leaves no zombie.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return static_cast<int>(pid);
}

bool ReadPasswordFd(CSuiteCommandLine& cmdLine)
{
    if (cmdLine.m_nPasswordFd < 0)
        return true;
    const int nFd = cmdLine.m_nPasswordFd;
    // Cleared before the read, so a second call returns true at once, even after a failed read.
    cmdLine.m_nPasswordFd = -1;
    std::string strRead;
    if (!AfxReadPasswordFd(nFd, strRead))
        return false;
    // Reached only after a successful read: a failure leaves the earlier password in place.
    WipePassword(cmdLine.m_strPassword);
    cmdLine.m_strPassword = strRead.c_str();
    explicit_bzero(strRead.data(), strRead.size());
    return true;
}

void WipePassword(CString& strPassword)
{
    if (strPassword.IsEmpty())
        return;
    char* pszBuffer = strPassword.GetBuffer(strPassword.GetLength());
    explicit_bzero(pszBuffer, static_cast<size_t>(strPassword.GetLength()));
    strPassword.ReleaseBuffer(0);
    strPassword.Empty();
}

} // namespace suite
