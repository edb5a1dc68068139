// The message ids of the map model and their texts. The program's resource
// library carries the same ids; the model answers its own texts so that it
// stays usable without it (headless conversion, tests).
#pragma once

#include <mapwrightclassicmodel/mapwrightclassicmodel_export.h>

#include <win/wintypes.h>

namespace mapwrightclassic {

inline constexpr UINT kIdsLinkToItself = 302;
inline constexpr UINT kIdsLinkExists = 303;
inline constexpr UINT kIdsOrderFailed = 305;
inline constexpr UINT kIdsNoTranslator = 310;
inline constexpr UINT kIdsCheckPassed = 311;
inline constexpr UINT kIdsNewMapTitle = 313;
inline constexpr UINT kIdsMapNotFound = 319;
inline constexpr UINT kIdsMayLoseData = 351;
inline constexpr UINT kIdsCannotConvert = 352;
inline constexpr UINT kIdsNotSimpleValue = 353;
inline constexpr UINT kIdsIndexGap = 359;
inline constexpr UINT kIdsNameRepeated = 363;
inline constexpr UINT kIdsUnknownSchema = 369;
inline constexpr UINT kIdsDamagedMap = 370;
inline constexpr UINT kIdsNotPreXmlMap = 33701;
inline constexpr UINT kIdsNoMessageFile = 33702;
inline constexpr UINT kIdsUnbalanced = 33722;
// Messages of our own (the translator's failure, a drag payload refused):
// in a range of their own, clear of the program's resource ids (372 to 374
// are the expression builder's category captions).
inline constexpr UINT kIdsTranslatorFailed = 33790;
inline constexpr UINT kIdsPayloadForeign = 33791;
inline constexpr UINT kIdsPayloadGone = 33792;

// The text of a message id; an unknown id gives an empty text.
MAPWRIGHTCLASSICMODEL_EXPORT const char* MessageText(UINT nId);

} // namespace mapwrightclassic
