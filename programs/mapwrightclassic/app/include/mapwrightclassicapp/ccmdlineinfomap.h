// CCmdLineInfoMap: Mapwrightclassic's command line. Beyond the suite's
// switches (-s server, -u user, -p password, --password-fd N): -m the map
// kept in the server to open, -f<file> a map file (".ztm") to open instead,
// -x[<file>] the XML map document to write (without a name, "<map>.xml" in
// the current folder), -q headless (convert and end, no message loop, every
// box answered at once on standard error), -h the main window hidden.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <suiteprogramcore/csuitecommandline.h>

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CCmdLineInfoMap : public suite::CSuiteCommandLine {
public:
    CCmdLineInfoMap();
    static const suite::ProgramCommandLine& Program();

    CString m_strMapName;     // -m
    CString m_strXmlPath;     // -x<file>
    bool m_bHeadless = false; // -q
    bool m_bHide = false;     // -h
    bool m_bXml = false;      // -x
    bool m_bFile = false;     // -f
    CString m_strMapFile;     // -f<file>

protected:
    bool ParseOwnSwitch(char cLetter, const CString& strValue) override;
};

} // namespace mapwrightclassic
