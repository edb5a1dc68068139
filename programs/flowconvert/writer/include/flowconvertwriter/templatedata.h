// What the template document writer reads of a stored template and of each
// diagram: plain values the run takes from the server's objects, so the
// writer itself needs no server.
#pragma once

#include <flowconvertmodel/templateproperty.h>

#include <afx/cstring.h>

#include <utility>
#include <vector>

namespace flowconvert {

struct TemplatePort {
    CString strName;
    CString strBusObjType;
    // The verbs of the port's business object definition, in its order.
    std::vector<CString> verbs;
};

struct TemplateData {
    CString strName;
    CString strDescription;
    CString strPackage;
    // "None", "Minimal Effort", "Best Effort" or "Stringent".
    CString strTransactionLevel;
    std::vector<TemplateProperty> properties;
    CString strImports;
    CString strDeclaration;
    std::vector<TemplatePort> ports;
    // Triggering events: "port.verb" and the scenario it starts.
    std::vector<std::pair<CString, CString>> triggers;
    CString strMessages;
};

// One diagram of a scenario as the document names it.
struct DiagramData {
    CString strScenario;
    // The diagram's path: the scenario's name, then a part per owning node.
    CString strPath;
    // The diagram's object name and server identifier (its activity element
    // is named by both).
    CString strName;
    long nUID = -1;
    // A scenario's main diagram carries the scenario's definitions.
    bool bMain = true;
    CString strDefinitions;
};

} // namespace flowconvert
