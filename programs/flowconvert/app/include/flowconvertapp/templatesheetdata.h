// TemplateSheetData: what the template property sheet's pages show and
// store: the general texts and the property rows (the class name kept
// apart), the import and declaration blocks with the ports listed beside
// them, and the ports with the scenario each verb triggers.
#pragma once

#include <flowconvertmodel/templateproperty.h>
#include <flowconvertserver/cyqserver.h>

#include <afx/cstring.h>

#include <utility>
#include <vector>

namespace flowconvert {

struct TemplateSheetData {
    TemplateGeneral general;
    // Without the class name, which no page shows.
    std::vector<TemplateProperty> properties;
    CString strImport;
    CString strDeclaration;
    // Saving: whether the block differs from the one loaded (only a block
    // edited is written again).
    bool bImportChanged = false;
    bool bDeclarationChanged = false;
    std::vector<std::pair<CString, CString>> portTypes;
    TemplatePorts ports;
};

} // namespace flowconvert
