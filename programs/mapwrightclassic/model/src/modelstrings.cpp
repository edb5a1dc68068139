/*
 * Turns a message id into its fixed English text; the results are string literals, so they stay
 * valid for the whole run and must not be freed.
 */
#include <mapwrightclassicmodel/modelstrings.h>

namespace mapwrightclassic {

const char* MessageText(UINT nId)
{
    switch (nId) {
    case kIdsLinkToItself: return "An attribute cannot be linked to itself.";
    case kIdsLinkExists: return "These two attributes are already linked.";
    case kIdsOrderFailed:
        return "The mapping actions cannot be ordered: some attributes are mapped from each other in a circle.";
    case kIdsNoTranslator: return "The server's code translator cannot be reached. Log on to a server and try again.";
    case kIdsCheckPassed: return "The mapping actions were checked: no errors.";
    case kIdsNewMapTitle: return "NewMap";
    case kIdsMapNotFound: return "The map was not found on the server.";
    case kIdsMayLoseData:
        return "The conversion of a source type to the destination type may lose data. Map it anyway?";
    case kIdsCannotConvert: return "A source type cannot be converted to the destination type.";
    case kIdsNotSimpleValue:
        return "The attribute holds a business object; a constant can be given only to a simple value.";
    // For example, objects numbered 0, 1 and 3 leave a gap at 2.
    case kIdsIndexGap: return "The business objects of one kind must be numbered 0, 1, 2 and so on without a gap.";
    case kIdsNameRepeated: return "Two business objects of the map have the same variable name.";
    // The archive tests expect this id for schema 0 as well as for 4 and above.
    case kIdsUnknownSchema: return "The map was written by a later version of the program and cannot be read.";
    // The archive tests expect this id for a null input, a window held twice or an attribute count
    // beyond the data.
    case kIdsDamagedMap: return "The map's stored data are damaged and cannot be read.";
    case kIdsTranslatorFailed: return "The server's translator could not translate the mapping; the code is unchanged.";
    case kIdsPayloadForeign: return "Business objects and attributes can be dropped only within the same program.";
    case kIdsPayloadGone: return "The dragged attribute is no longer on the map (the map was refreshed).";
    // This text and the two after it are format strings: this one and the next take one string
    // each.
    case kIdsNotPreXmlMap: return "The map %s is not a native map of this editor.";
    case kIdsNoMessageFile: return "The message file of the map %s cannot be read.";
    case kIdsUnbalanced: return "Line %d: unbalanced %c";
    // An unknown id gives an empty text rather than null, so the result can be used without a null
    // check.
    default: return "";
    }
}

} // namespace mapwrightclassic
