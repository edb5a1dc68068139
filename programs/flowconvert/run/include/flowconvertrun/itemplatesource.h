// ITemplateSource: what the conversion run asks of the server: log-on, the
// template by name, its section's data, its scenarios with their diagram
// trees, each diagram's client data, and storing a diagram back. The
// program's source is the server connection (CYQServer); the tests give
// one of their own.
#pragma once

#include <flowconvertrun/flowconvertrun_export.h>
#include <flowconvertwriter/templatedata.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <vector>

namespace flowconvert {

class IScnServerDiagram;

struct SourceDiagram {
    // Where the diagram goes in the document.
    DiagramData data;
    // The diagram's path on the server (names the older data's files).
    CString strServerPath;
    // The server diagram's mirroring calls (storing back); null when none.
    IScnServerDiagram* pMirror = nullptr;
    std::vector<SourceDiagram> children;
    // The source's own handle of the diagram.
    void* pHandle = nullptr;
};

struct SourceScenario {
    CString strName;
    CString strDescription;
    CString strDefinitions;
    SourceDiagram main;
};

class FLOWCONVERTRUN_EXPORT ITemplateSource {
public:
    enum ClientData { readFailed = -1, noData = 0, hasData = 1 };

    virtual ~ITemplateSource();
    // Each false after the source's own message.
    virtual bool Connect(const CString& strServer, const CString& strUser, const CString& strPassword) = 0;
    virtual bool LoadTemplate(const CString& strName) = 0;
    virtual bool ReadTemplate(TemplateData& data) = 0;
    // False when the template's scenarios cannot be read.
    virtual bool ReadScenarios(std::vector<SourceScenario>& scenarios) = 0;
    virtual ClientData ReadClientData(const SourceDiagram& diagram, std::vector<BYTE>& data) = 0;
    // The block becomes the diagram's client data and the template is
    // stored on the server; false after a message when either fails.
    virtual bool StoreClientData(const SourceDiagram& diagram, const std::vector<BYTE>& data) = 0;
    // Compiles the loaded template on the server; the compiler's messages,
    // one a line. False after a message when the call fails.
    virtual bool Compile(std::vector<CString>& messages) = 0;
    virtual void Disconnect() = 0;
};

} // namespace flowconvert
