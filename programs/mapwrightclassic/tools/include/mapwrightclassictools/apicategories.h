// The expression builder's categories: the ids of their caption strings in
// the program's resources and the captions' texts. A category's functions
// are the section of "api.txt" named by its caption, so the resource
// strings and the shipped file's section headers take their texts from
// here. The texts are those of the editor's own expression builder, whose
// build this dialog is, so one function list file serves both.
#pragma once

#include <win/wintypes.h>

#include <cstddef>

namespace mapwrightclassic {

struct ApiCategory {
    UINT nCaptionId;
    const char* pszCaption;
    bool bHasSection; // the native map category lists no functions
};

// In the order the tree shows them.
inline constexpr ApiCategory kApiCategories[] = {
    {322, "Business Object", true},
    {323, "Map", true},
    {372, "Native Map", false},
    {324, "Relationship", true},
    {325, "String", true},
    {326, "Execution Context", true},
    {373, "Zuv", true},
};

// The caption of a category's string id; null for an id of no category.
inline const char* ApiCategoryCaption(UINT nCaptionId)
{
    for (const ApiCategory& category : kApiCategories)
        if (category.nCaptionId == nCaptionId)
            return category.pszCaption;
    return nullptr;
}

} // namespace mapwrightclassic
