#include <connwrightcore/ccommandline.h>

#include <cctype>

namespace connwright {

void CCommandLine::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    if (bFlag && pszParam != nullptr && *pszParam != '\0') {
        switch (std::tolower(static_cast<unsigned char>(*pszParam))) {
        case 'j': m_strProject = pszParam + 1; break;
        case 'n': m_bNew = true; break;
        case 'o': m_strObject = pszParam + 1; break;
        default: break;
        }
    }
    CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
}

CString CCommandLine::HelpText()
{
    return "Usage: connwright [-j<project> [-n | -o<connector>]]\n"
           "Edits connector configurations of the console's projects and of files.\n"
           "\n"
           "  -j<project>    work in this project of the console (logs on at start)\n"
           "  -n             create a new connector in the project\n"
           "  -o<connector>  open this connector of the project\n"
           "  --help         show this text and end\n"
           "\n"
           "While Connwright runs on this desktop, a second start that names a project\n"
           "hands its request to the running program and ends.\n";
}

} // namespace connwright
