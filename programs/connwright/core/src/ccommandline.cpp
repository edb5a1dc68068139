#include <connwrightcore/ccommandline.h>

#include <cctype>
#include <cstring>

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

CString CCommandLine::UnknownSwitch(int argc, const char* const* argv)
{
    // The framework's own switches, whole words in any case.
    static const char* const s_framework[] = {"pt",         "dde",         "automation", "embedding",
                                              "unregister", "unregserver", "register",   "regserver"};
    for (int i = 1; i < argc; ++i) {
        const CString strArg = argv[i];
        if (strArg.GetLength() < 2 || strArg[0] != '-')
            continue;
        if (strArg == "--help")
            continue;
        if (strArg[1] != '-' && std::strchr("jno", std::tolower(static_cast<unsigned char>(strArg[1]))) != nullptr)
            continue;
        bool bFramework = false;
        for (const char* pszWord : s_framework)
            bFramework = bFramework || strArg.Mid(1).CompareNoCase(pszWord) == 0;
        if (!bFramework)
            return strArg;
    }
    return CString();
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
