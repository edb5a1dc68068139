// CCmdLineInfoMap: Mapwright's command-line record. Its own switches are
// one letter (either case, after "-" or "/") with the value glued to it:
// -s server, -u user, -p password, -m/-o map, -j project, -n new map,
// -c number, -e text, -b/-d test data files, -t/-y test flag, -x a hidden
// word (verbose trace, eager save). The suite's own launches hand the
// password over through an inherited descriptor instead ("--password-fd N",
// read by ReadPasswordFd); "--help" asks for the switches (HelpText).
// An argument that is no switch names a map file to open (m_strMapFile);
// every other switch goes on to the framework's parser.
#pragma once

#include <mapwrightapp/mapwrightapp_export.h>

#include <afx/ccommandlineinfo.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <vector>

namespace mapwright {

class MAPWRIGHTAPP_EXPORT CCmdLineInfoMap : public CCommandLineInfo {
public:
    // The hidden words' defaults (the settings "TraceWords", "EagerSaveWord").
    static constexpr const char* kDefaultTraceWords = "tundraFig;CobaltSnow";
    static constexpr const char* kDefaultEagerSaveWord = "VigilantCommit";

    CCmdLineInfoMap();
    ~CCmdLineInfoMap() override;

    void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override;
    // The framework's parsing of the program's arguments (args[0] is the
    // program), except that an absolute path is a file name and not a
    // switch written with "/": an argument that begins with "/" and holds
    // another "/", or names something that exists.
    void ParseArgs(const std::vector<CString>& args);

    // The words -x compares with, ignoring case: trace words separated by
    // ";" (any of them turns verbose trace on) and the eager-save word.
    void SetHiddenWords(const CString& strTraceWords, const CString& strEagerSaveWord);

    // Reads the password from the descriptor named by --password-fd (up to
    // the first line end or the end of the pipe, at most 4096 bytes) and
    // closes it; true when there was none to read or it was read. A
    // password read this way replaces one given with -p.
    bool ReadPasswordFd();
    // The text --help prints.
    static CString HelpText();
    // The first argument written as a switch with "-" that is neither ours
    // nor one of the framework's; empty when there is none. The program
    // refuses such a command line with the usage before it starts.
    static CString UnknownSwitch(int argc, const char* const* argv);
    // What is wrong with the command line's "--password-fd" (no number, or
    // one that is no descriptor number); empty when it is usable or absent.
    // A launcher hands the password over this way, so the program refuses
    // such a command line with the usage before it starts.
    static CString PasswordFdError(int argc, const char* const* argv);

    CString m_strServer;
    CString m_strUser;
    CString m_strPassword;
    CString m_strMapName;
    CString m_strProject;
    bool m_bNewMap = false;
    int m_nNumber = -1;
    CString m_strText;
    CString m_strTestDataFiles;
    // The map file named on the command line (the argument that is no
    // switch); opened at start-up as File Open opens one.
    CString m_strMapFile;
    bool m_bTestFlag = false;
    bool m_bVerboseTrace = false;
    bool m_bEagerSave = false;

    // --password-fd N: the descriptor, -1 when none was given.
    int m_nPasswordFd = -1;
    // --help was given.
    bool m_bHelp = false;
    // An argument the program could not use ("--password-fd" without a
    // number, a second map file); empty when all were understood.
    CString m_strError;

private:
    CStringArray m_traceWords;
    CString m_strEagerSaveWord;
    bool m_bExpectPasswordFd = false;
};

} // namespace mapwright
