/*
 * Turns the program's arguments into one shell command and carries it out on the application. The
 * arguments come from Qt, are fed one at a time to ParseParam as a flag or a name, and the
 * resulting command then selects a new or an opened document. The info object carries the state
 * from one argument to the next, so their order matters.
 */
#include <afx/ccommandlineinfo.h>

#include <afx/cdocument.h>
#include <afx/cwinapp.h>

#include <QCoreApplication>
#include <QStringList>

CCommandLineInfo::CCommandLineInfo() = default;

CCommandLineInfo::~CCommandLineInfo() = default;

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    if (bFlag)
        ParseParamFlag(pszParam);
    else
        ParseParamNotFlag(pszParam);
    // Runs after the argument has been stored, so a file name given last is already seen.
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const char* pszParam)
{
    // Case is ignored, and a flag that matches none of the names changes nothing.
    const CString strParam(pszParam);
    if (strParam.CompareNoCase("pt") == 0)
        m_nShellCommand = FilePrintTo;
    else if (strParam.CompareNoCase("p") == 0)
        m_nShellCommand = FilePrint;
    else if (strParam.CompareNoCase("Register") == 0 || strParam.CompareNoCase("RegServer") == 0)
        m_nShellCommand = AppRegister;
    else if (strParam.CompareNoCase("Unregister") == 0 || strParam.CompareNoCase("UnregServer") == 0)
        m_nShellCommand = AppUnregister;
    else if (strParam.CompareNoCase("dde") == 0)
        m_nShellCommand = FileDDE;
    else if (strParam.CompareNoCase("Embedding") == 0) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (strParam.CompareNoCase("Automation") == 0) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

void CCommandLineInfo::ParseParamNotFlag(const char* pszParam)
{
    // Names fill the empty fields in a fixed order. After the pt flag, "a.txt Laser drv LPT1"
    // gives file, printer, driver and port; without that flag a second name is dropped.
    if (m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast)
{
    // Only FileNew becomes FileOpen, so a print command given with a file name stays a print
    // command.
    if (bLast && m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
}

void AfxParseCommandLine(CCommandLineInfo& rCmdInfo, const std::vector<CString>& args)
{
    // Starts at 1 because the first argument is by convention the program itself.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const CString& arg = args[i];
        const bool bFlag = !arg.IsEmpty() && (arg[0] == '-' || arg[0] == '/');
        const BOOL bLast = i + 1 == args.size();
        rCmdInfo.ParseParam(bFlag ? arg.GetString() + 1 : arg.GetString(), bFlag ? TRUE : FALSE, bLast);
    }
}

std::vector<CString> AfxGetCommandLineArgs()
{
    std::vector<CString> args;
    // Qt can list the arguments only while an application object exists; the empty result makes
    // the parser's loop do nothing.
    if (QCoreApplication::instance() == nullptr)
        return args;
    for (const QString& arg : QCoreApplication::arguments())
        args.emplace_back(arg.toLocal8Bit().constData());
    return args;
}

BOOL AfxProcessShellCommand(CWinApp* pApp, CCommandLineInfo& rCmdInfo)
{
    if (pApp == nullptr)
        return FALSE;
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew: {
        POSITION pos = pApp->GetFirstDocTemplatePosition();
        if (pos == nullptr)
            return FALSE;
        pApp->OnFileNew();
        // Success is judged by whether a main window exists after the call.
        return pApp->m_pMainWnd != nullptr ? TRUE : FALSE;
    }
    case CCommandLineInfo::FileOpen: return pApp->OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr ? TRUE : FALSE;
    default: return TRUE;
    }
}
