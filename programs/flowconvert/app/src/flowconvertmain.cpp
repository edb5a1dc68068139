// flowconvert: converts one collaboration template stored in an integration
// server into the earlier XML template document with its two side files.
//
// "--help" answers at once, before anything else starts (no display is
// needed). With "-q" the road is unattended and windowless: the command
// line, the log-on, the run, the log-off; no box waits for a person (each
// message goes to standard error and takes its default answer), and the
// exit status tells whether the run succeeded (0) or not (1, also for a
// missing resource library; 2 for a command line that names no server or no
// output). Without "-q" the program is the earlier template editor
// (CScnEditApp): the same run in its main window, then its diagrams open.
#include <flowconvertapp/cscneditapp.h>
#include <flowconvertrun/cconversionrun.h>
#include <flowconvertrun/ccommandlineinfocustom.h>
#include <flowconvertserver/cyqserver.h>

#include <suiteprogramcore/csuitecommandline.h>

#include <afx/cwinapp.h>
#include <afx/msgbox.h>
#include <utils/resmodule.h>
#include <idlorb/orb.h>
#include <utilsprior/ztdomdocbase.h>
#include <win/fileapi.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Every box of the run: its text on standard error, its default answer.
int AnswerOnStandardError(const MessageBoxRequest& request)
{
    std::fprintf(stderr, "flowconvert: %s\n", request.text.GetString());
    std::fflush(stderr);
    return AfxGetDefaultMessageBoxAnswer(request.type);
}

// Sketchmill lies beside the program.
CString ConverterPath()
{
    char szPath[4096] = {};
    const DWORD nLength = GetModuleFileNameA(nullptr, szPath, sizeof szPath);
    std::string path(szPath, nLength);
    const size_t nSlash = path.rfind('/');
    return (nSlash != std::string::npos ? path.substr(0, nSlash + 1) : std::string("./")).append("sketchmill").c_str();
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(flowconvert::CCommandLineInfoCustom::Usage().GetString(), stdout);
            return 0;
        }
    }
    // A password descriptor that was not inherited may be a library's own,
    // opened before main: its password would be waited for forever.
    const CString strNotOpen = suite::CSuiteCommandLine::PasswordFdNotOpen(argc, argv);
    if (!strNotOpen.IsEmpty()) {
        std::fprintf(stderr, "flowconvert: %s\n", strNotOpen.GetString());
        std::fputs(flowconvert::CCommandLineInfoCustom::Usage().GetString(), stderr);
        return 2;
    }
    flowconvert::CCommandLineInfoCustom info;
    CString strError;
    const bool bParsed = info.Parse(std::vector<std::string>(argv + 1, argv + argc), strError);
    if (info.m_bHelp) {
        std::fputs(flowconvert::CCommandLineInfoCustom::Usage().GetString(), stdout);
        return 0;
    }
    if (!bParsed) {
        std::fprintf(stderr, "flowconvert: %s\n", strError.GetString());
        std::fputs(flowconvert::CCommandLineInfoCustom::Usage().GetString(), stderr);
        return 2;
    }
    if (!info.m_bQuit) {
        // The editor: the framework runs the application object.
        static flowconvert::CScnEditApp theApp;
        theApp.SetCommandLine(info);
        info.m_strPassword.Empty();
        return AfxWinMain(argc, argv);
    }
    if (info.m_strServer.IsEmpty() || info.m_strXmlPath.IsEmpty()) {
        std::fprintf(stderr, "flowconvert: a server (-s) and an XML output path (-x) are needed; see --help\n");
        return 2;
    }
    // The road is headless: the diagrams are drawn offscreen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    AfxSetMessageBoxHandler(AnswerOnStandardError);
    // Without its resource libraries (the symbols' drawings, every message)
    // nothing could be converted or told: the loader has said which is missing.
    for (const char* pszLibrary :
         {"FlowconvertModelRes.dll", "FlowconvertWriterRes.dll", "FlowconvertRunRes.dll", "FlowconvertServerRes.dll"})
        if (CResModule(pszLibrary).GetHandle() == nullptr)
            return 1;
    if (!utilsprior::InitXML())
        return 1;
    try {
        idlorb::initOrb({"flowconvert"}, idlorb::loadSettings());
    } catch (const CORBA::SystemException&) {
        std::fprintf(stderr, "flowconvert: the ORB could not start\n");
        return 1;
    }
    bool bOk = false;
    if (info.m_strPassword.IsEmpty() || info.m_strFileName.IsEmpty()) {
        std::fprintf(stderr, "flowconvert: a password and a template name are needed for a conversion\n");
    } else {
        flowconvert::CYQServer server;
        flowconvert::CConversionRun run(info, server, ConverterPath());
        run.m_pump = [] { QCoreApplication::processEvents(); };
        // The compiler's lines of "-b", one a line on standard output.
        run.m_output = [](const CString& strLine, bool) {
            std::fprintf(stdout, "%s\n", strLine.GetString());
            std::fflush(stdout);
        };
        if (info.m_bStatusWindow)
            run.m_progress = [](const CString& strText) { std::fprintf(stderr, "%s\n", strText.GetString()); };
        bOk = run.Run();
        // The server's objects go with the log-off, before the models that were made of them.
        server.Disconnect();
    }
    utilsprior::TermXML();
    return bOk ? 0 : 1;
}
