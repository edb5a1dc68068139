// CSuiteDialogs: what the application base takes from the dialog generation
// a program is built on (QvCommon2, or the earlier QvCommon): the start-up
// splash, the about box and the help object. The base holds no dialog of
// its own, so every program shows them alike whichever generation it links;
// the generation's glue (suitedialogs/) fills it, and a program only names
// it when it constructs its application object.
#pragma once

#include <suiteapp/suiteapp_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <memory>

struct MSG;

namespace suite {

// The help of one help set: the page of the active window (F1), the
// documentation, and the help author's editors (F11).
class SUITEAPP_EXPORT CSuiteHelp {
public:
    virtual ~CSuiteHelp();
    virtual void ShowHelp() = 0;
    virtual void ShowDocumentation() = 0;
    virtual void AuthorHelp() = 0;
    // The property pages' author editor.
    virtual void AuthorHelpProperty() = 0;
    // The window whose page F1 opens (null: the active one).
    virtual void SetActiveWindow(HWND hWnd) = 0;
};

class SUITEAPP_EXPORT CSuiteDialogs {
public:
    virtual ~CSuiteDialogs();
    // The start-up splash, without parent; it closes by itself.
    virtual void ShowSplash() = 0;
    // The about box: the splash picture with the program's name in its top
    // band and the version in its bottom one, titled "About <name>", up
    // until it is clicked.
    virtual void ShowAbout(const CString& strName, const CString& strVersion) = 0;
    // A splash or about box still up is closed.
    virtual void CloseSplash() = 0;
    // A key or click while a splash is up closes it; true when it was
    // taken so (and goes no further).
    virtual bool SplashTakesMessage(MSG* pMsg) = 0;
    // The help object of the help set, its pages in the help folder.
    virtual std::unique_ptr<CSuiteHelp> MakeHelp(const CString& strHelpSet, const CString& strHelpFolder) = 0;

    // No splash, about box or help at all (an application base of a test).
    static CSuiteDialogs& None();
};

} // namespace suite
