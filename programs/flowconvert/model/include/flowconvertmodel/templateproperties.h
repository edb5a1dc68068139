// Template properties as the general page edits them: the rows of its grid
// checked for a repeated name, and the save worked out as a difference
// against what the template held when the page was filled (rows added,
// rows changed, rows removed), so that a save touches only what the user
// changed. A failing call midway is undone call by call, so that the
// server holds what it held before the save.
#pragma once

#include <flowconvertmodel/flowconvertmodel_export.h>
#include <flowconvertmodel/templateproperty.h>

#include <afx/cstring.h>

#include <vector>

namespace flowconvert {

// The server side of the template's properties; each call writes one
// property and stores the template; false when the server refuses it.
class FLOWCONVERTMODEL_EXPORT ITemplatePropertyStore {
public:
    virtual ~ITemplatePropertyStore();
    virtual bool UpdateProperty(const TemplateProperty& property) = 0;
    virtual bool DeleteProperty(const CString& strName) = 0;
};

struct FLOWCONVERTMODEL_EXPORT PropertyDifference {
    std::vector<TemplateProperty> added;
    // Each with its new value and description.
    std::vector<TemplateProperty> changed;
    std::vector<CString> removed;

    bool IsEmpty() const { return added.empty() && changed.empty() && removed.empty(); }
};

// The template's class-name property: kept out of the grid, kept by every
// save, created by the first save of a template without one.
FLOWCONVERTMODEL_EXPORT extern const char* const g_pszClassNameProperty;

// The first row (from 0) whose name an earlier row has (exact comparison,
// rows without a name skipped) and that earlier row; false when none.
FLOWCONVERTMODEL_EXPORT bool FindDuplicateProperty(const std::vector<TemplateProperty>& rows, int& nRow,
                                                   int& nEarlierRow);

// What the server must be told to hold rows (the grid's rows, those without
// a name dropped) where it holds stored. The class-name property stays as
// stored unless a row names it; when stored has none it is added with
// classNameIfMissing.
FLOWCONVERTMODEL_EXPORT PropertyDifference DiffProperties(const std::vector<TemplateProperty>& stored,
                                                          const std::vector<TemplateProperty>& rows,
                                                          const TemplateProperty& classNameIfMissing);

enum class PropertySave { saved, failedRestored, failedNotRestored };

// Tells the store the difference: changes and additions, then removals.
// When a call fails the calls done before it are undone in reverse order
// from stored (the properties as the server held them).
FLOWCONVERTMODEL_EXPORT PropertySave ApplyPropertyDifference(const PropertyDifference& difference,
                                                             const std::vector<TemplateProperty>& stored,
                                                             ITemplatePropertyStore& store);

} // namespace flowconvert
