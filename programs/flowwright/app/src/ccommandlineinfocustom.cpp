/*
 * Describes the program's command line to the suite's parser and stores the switches that are the
 * program's own. The description is built at the first call and shared by later ones; the
 * constructor asks for it before the base class exists, so building it must not touch the object.
 * What is stored here steers the start.
 */
#include <flowwrightapp/ccommandlineinfocustom.h>

namespace flowwright {

const suite::ProgramCommandLine& CCommandLineInfoCustom::Program()
{
    static const suite::ProgramCommandLine s_program = [] {
        suite::ProgramCommandLine program;
        program.pszProgram = "flowwright";
        program.pszUsage = "[-j<project> [-n [-c<name>] | -o<template> [-d]]]";
        program.pszPurpose = "Designs the collaboration templates of the console's projects and of .ztt files.";
        program.pszLetters = "bcdnoq";
        // A hand-over's server switches are taken and not used.
        program.bListsServerSwitches = false;
        program.pszProjectHelp = "work in this project of the console (connects at start)";
        program.switches = {{"-n", "create a new template in the project"},
                            {"-c<name>", "the new template's name (with -n)"},
                            {"-o<template>", "open this template of the project"},
                            {"-d", "open every diagram of the opened template"},
                            {"-b, -q", "accepted; they change nothing"}};
        program.pszNotes = "A plain name opens nothing.\n";
        return program;
    }();
    return s_program;
}

CCommandLineInfoCustom::CCommandLineInfoCustom() : suite::CSuiteCommandLine(Program()) {}

// The six letters handled here are those of pszLetters and have to stay in step with it. Only c
// and o keep their value ("-cOrders" leaves "Orders"); false means a letter is not the program's.
bool CCommandLineInfoCustom::ParseOwnSwitch(char cLetter, const CString& strValue)
{
    switch (cLetter) {
    case 'b': m_bB = true; return true;
    case 'c': m_strFileName = strValue; return true;
    case 'd': m_bD = true; return true;
    case 'n': m_bN = true; return true;
    case 'o': m_strTemplate = strValue; return true;
    case 'q': m_bQ = true; return true;
    default: return false;
    }
}

} // namespace flowwright
