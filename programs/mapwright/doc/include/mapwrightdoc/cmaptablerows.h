// CMapTableRows: what the map document asks of the mapping table view for
// the operations the view still holds (those without a destination): the
// untyped ones reported and removed with the document's own, and their
// sources following renamed variables. The table view implements it; the
// document finds it through its table view.
#pragma once

#include <mapwrightdoc/mapwrightdoc_export.h>

class CMapStringToString;

namespace mapwright {

class MAPWRIGHTDOC_EXPORT CMapTableRows {
public:
    CMapTableRows() = default;
    CMapTableRows(const CMapTableRows&) = delete;
    CMapTableRows& operator=(const CMapTableRows&) = delete;
    virtual ~CMapTableRows();

    // Removes the untyped operations without a destination and renumbers the rows.
    virtual void RemoveIncompleteRows() = 0;
    // Hands the operations without a destination over to the document's list.
    virtual void CollectUnmappedOperations() = 0;
    // Whether some operation of the table has no type; with bReport each one
    // writes a line to the output window.
    virtual bool ReportUnknownOperations(bool bReport) = 0;
    // Sources of the operations without a destination follow the renamed variables.
    virtual void RenameVariables(const CMapStringToString& newNames) = 0;
};

} // namespace mapwright
