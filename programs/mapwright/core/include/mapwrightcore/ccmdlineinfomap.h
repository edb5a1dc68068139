// CCmdLineInfoMap: Mapwright's command-line record, on the suite's
// (CSuiteCommandLine: -s server, -u user, -p password, -j project,
// "--password-fd N", "--help", one letter in either case after "-" or "/"
// with the value glued to it). Its own switches: -m/-o map, -n new map,
// -c number, -e text, -b/-d test data files, -t/-y test flag, -x a hidden
// word (verbose trace, eager save). An argument that is no switch names a
// map file to open (m_strMapFile); every other switch goes on to the
// framework's parser.
#pragma once

#include <mapwrightcore/mapwrightcore_export.h>

#include <suiteprogramcore/csuitecommandline.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>

namespace mapwright {

class MAPWRIGHTCORE_EXPORT CCmdLineInfoMap : public suite::CSuiteCommandLine {
public:
    // The hidden words' defaults (the settings "TraceWords", "EagerSaveWord").
    static constexpr const char* kDefaultTraceWords = "tundraFig;CobaltSnow";
    static constexpr const char* kDefaultEagerSaveWord = "VigilantCommit";

    CCmdLineInfoMap();
    ~CCmdLineInfoMap() override;

    // The words -x compares with, ignoring case: trace words separated by
    // ";" (any of them turns verbose trace on) and the eager-save word.
    void SetHiddenWords(const CString& strTraceWords, const CString& strEagerSaveWord);

    // Mapwright's switches and help lines.
    static const suite::ProgramCommandLine& Program();
    // The text --help prints.
    static CString HelpText();
    // The first argument written as a switch with "-" that is neither the
    // suite's, Mapwright's nor the framework's; empty when there is none.
    // The program refuses such a command line with the usage before it starts.
    static CString UnknownSwitch(int argc, const char* const* argv);
    // What is wrong with the command line's "--password-fd" (no number, or
    // one that is no descriptor number); empty when it is usable or absent.
    static CString PasswordFdError(int argc, const char* const* argv)
    {
        return suite::CSuiteCommandLine::PasswordFdError(argc, argv);
    }

    CString m_strMapName;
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

protected:
    bool ParseOwnSwitch(char cLetter, const CString& strValue) override;
    // The map file to open; the program opens one map at a time. The
    // framework never sees it: it would open the file as a document of its
    // own kind instead of as a map.
    bool ParseFile(const CString& strArgument) override;

private:
    CStringArray m_traceWords;
    CString m_strEagerSaveWord;
};

} // namespace mapwright
