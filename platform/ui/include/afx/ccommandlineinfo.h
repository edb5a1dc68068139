// CCommandLineInfo: what a program's command line asks of the framework.
// ParseCommandLine hands every argument after the program's name to
// ParseParam: a switch ("-" or "/" first) without that character, with
// bFlag set; anything else as it stands. The base recognises the file to
// open (the first plain argument) and the framework's own switches
// ("Embedding", "Automation", "p", "pt", "dde", "RegServer", "UnregServer"
// ...); a program derives to read its own switches and calls the base for
// every argument afterwards. ProcessShellCommand then does what was asked:
// a new document, or opening the file.
#pragma once

#include <afx/cobject.h>
#include <afx/cstring.h>
#include <platformui/platformui_export.h>

#include <vector>

class CWinApp;

class PLATFORMUI_EXPORT CCommandLineInfo : public CObject {
public:
    CCommandLineInfo();
    ~CCommandLineInfo() override;

    // One argument: pszParam without its '-' or '/' when bFlag is set.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    int m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

protected:
    void ParseParamFlag(const char* pszParam);
    void ParseParamNotFlag(const char* pszParam);
    void ParseLast(BOOL bLast);
};

// Hands args (the program's name first, as main receives them) to rCmdInfo,
// one ParseParam call each.
PLATFORMUI_EXPORT void AfxParseCommandLine(CCommandLineInfo& rCmdInfo, const std::vector<CString>& args);
// The arguments the program was started with (AfxWinInit keeps them); empty
// before it ran.
PLATFORMUI_EXPORT std::vector<CString> AfxGetCommandLineArgs();
// Does what rCmdInfo asks of pApp: FileNew a new document (OnFileNew),
// FileOpen the file (OpenDocumentFile), FileNothing nothing; FALSE when the
// document or its frame could not be made.
PLATFORMUI_EXPORT BOOL AfxProcessShellCommand(CWinApp* pApp, CCommandLineInfo& rCmdInfo);
