#include <mapwrightcore/ccmdlineinfomap.h>

#include <utils/textparts.h>

#include <cstdlib>

namespace mapwright {

const suite::ProgramCommandLine& CCmdLineInfoMap::Program()
{
    static const suite::ProgramCommandLine s_program = [] {
        suite::ProgramCommandLine program;
        program.pszProgram = "mapwright";
        program.pszUsage = "[switches] [file]";
        program.pszLetters = "mojncebdtyx";
        program.pszProjectHelp = "the project to make current";
        program.switches = {{"-m<map>, -o<map>", "the map to open"},
                            {"-n", "create a new map"},
                            {"-c<number>", "the number handed to the console log-on"},
                            {"-e<text>", "the text handed to the console log-on"},
                            {"-b<files>, -d<files>", "test data files, separated by ';'"},
                            {"-t, -y", "test flag"},
                            {"-x<word>", "a hidden mode"},
                            {"file", "a map file to open"}};
        return program;
    }();
    return s_program;
}

CCmdLineInfoMap::CCmdLineInfoMap() : suite::CSuiteCommandLine(Program())
{
    SetHiddenWords(kDefaultTraceWords, kDefaultEagerSaveWord);
}

CCmdLineInfoMap::~CCmdLineInfoMap() = default;

void CCmdLineInfoMap::SetHiddenWords(const CString& strTraceWords, const CString& strEagerSaveWord)
{
    m_traceWords.RemoveAll();
    for (const CString& strWord : SplitTrimmed(strTraceWords, ';'))
        m_traceWords.Add(strWord);
    m_strEagerSaveWord = strEagerSaveWord;
    m_strEagerSaveWord.Trim();
}

bool CCmdLineInfoMap::ParseOwnSwitch(char cLetter, const CString& strValue)
{
    switch (cLetter) {
    case 'm':
    case 'o': m_strMapName = strValue; break;
    case 'n': m_bNewMap = true; break;
    case 'c': {
        const int nValue = std::atoi(strValue);
        if (nValue != -1)
            m_nNumber = nValue;
        break;
    }
    case 'e': m_strText = strValue; break;
    case 'b':
    case 'd': m_strTestDataFiles = strValue; break;
    case 't':
    case 'y': m_bTestFlag = true; break;
    case 'x':
        for (INT_PTR i = 0; i < m_traceWords.GetSize(); ++i)
            if (strValue.CompareNoCase(m_traceWords[i]) == 0)
                m_bVerboseTrace = true;
        if (!m_strEagerSaveWord.IsEmpty() && strValue.CompareNoCase(m_strEagerSaveWord) == 0)
            m_bEagerSave = true;
        break;
    default: return false;
    }
    return true;
}

bool CCmdLineInfoMap::ParseFile(const CString& strArgument)
{
    if (m_strMapFile.IsEmpty())
        m_strMapFile = strArgument;
    else
        m_strError = "Only one map file can be opened at a time: " + strArgument;
    return true;
}

CString CCmdLineInfoMap::HelpText()
{
    return suite::CSuiteCommandLine::HelpText(Program());
}

CString CCmdLineInfoMap::UnknownSwitch(int argc, const char* const* argv)
{
    return suite::CSuiteCommandLine::UnknownSwitch(Program(), argc, argv);
}

} // namespace mapwright
