/*
 * Describes the program's command line for the suite's parser and keeps what its own switches
 * carry. The constructor passes the table from Program() to the base class, and ParseOwnSwitch
 * stores one switch at a time in the members.
 */
#include <mapwrightclassicapp/ccmdlineinfomap.h>

namespace mapwrightclassic {

const suite::ProgramCommandLine& CCmdLineInfoMap::Program()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // whoever holds it.
    static const suite::ProgramCommandLine s_program = [] {
        suite::ProgramCommandLine program;
        program.pszProgram = "mapwrightclassic";
        program.pszUsage = "-s<server> [-u<user>] (--password-fd N | -p<password>) [-m<map> | -f<file.ztm>] "
                           "[-x[<file.xml>]] [-q] [-h]";
        program.pszPurpose = "The earlier editor of maps kept natively in the integration server, and their "
                             "converter to the XML map document.";
        // The letters ParseOwnSwitch has cases for; keep both and the switches list below in step.
        program.pszLetters = "mfxqh";
        program.pszProjectHelp = nullptr;
        program.switches = {
            {"-m<map>", "the native map of the server to open"},
            {"-f<file>", "a map file (.ztm) to open instead; the server gets an empty native map of its name"},
            {"-x[<file>]", "write the map as the XML map document to the file (without one: <map>.xml here)"},
            {"-q", "headless: open, convert and end; the exit code is 0 only for a written, validated document; "
                   "every message goes to standard error"},
            {"-h", "keep the main window hidden"}};
        program.pszNotes = "Without -s the program ends at once. Mapwright starts it as\n"
                           "  mapwrightclassic -s<server> -u<user> --password-fd N -h -q -x<file> -m<map>\n";
        return program;
    }();
    return s_program;
}

CCmdLineInfoMap::CCmdLineInfoMap() : suite::CSuiteCommandLine(Program())
{
    m_strUser = "admin";
}

// False means the letter is not one of these, and no member has changed.
bool CCmdLineInfoMap::ParseOwnSwitch(char cLetter, const CString& strValue)
{
    switch (cLetter) {
    case 'm': m_strMapName = strValue; return true;
    case 'x':
        m_bXml = true;
        // A bare -x raises only the flag and leaves the path as it was; -xout.xml also sets the
        // path to out.xml.
        if (!strValue.IsEmpty())
            m_strXmlPath = strValue;
        return true;
    case 'f':
        m_bFile = true;
        if (!strValue.IsEmpty())
            m_strMapFile = strValue;
        return true;
    case 'q': m_bHeadless = true; return true;
    case 'h': m_bHide = true; return true;
    default: return false;
    }
}

} // namespace mapwrightclassic
