// CCommandLineInfoCustom: Flowwright's command line, on the suite's
// (CSuiteCommandLine: -s, -u, -p, -j, --password-fd N, --help). Its own
// switches, the letter in either case and the value glued to it: -b and -q
// (accepted, they change nothing), -c<name> the file name (a later -c
// replaces it), -d every diagram opened after the template, -n a new
// template, -o<template> the project's template to open. -j is the project.
// A plain argument becomes the file name while none is set. The server
// switches of a hand-over (-s, -u, -p, -pt) are taken and not used.
#pragma once

#include <flowwrightapp/flowwrightapp_export.h>

#include <suiteprogramcore/csuitecommandline.h>

#include <afx/cstring.h>

namespace flowwright {

class FLOWWRIGHTAPP_EXPORT CCommandLineInfoCustom : public suite::CSuiteCommandLine {
public:
    CCommandLineInfoCustom();

    // Flowwright's switches and help lines.
    static const suite::ProgramCommandLine& Program();

    bool m_bD = false;
    bool m_bB = false;
    bool m_bQ = false;
    bool m_bN = false;
    // -o: the template of the project.
    CString m_strTemplate;

protected:
    bool ParseOwnSwitch(char cLetter, const CString& strValue) override;
};

} // namespace flowwright
