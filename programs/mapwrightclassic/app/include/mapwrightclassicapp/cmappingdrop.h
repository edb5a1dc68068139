// CMappingDrop: what a drop of a source attribute on a destination (or
// temporary) attribute makes. The link effect adds the data flow alone; the
// copy effect a copy of the source (its code from the server's translator,
// the action "=<path>"), or, for two business objects, a submap, which needs
// a map of that signature; the move effect a split of the source (the split
// dialog's delimiter and piece). An attribute that has code already is replaced only after a
// Yes; a translator's refusal leaves no mapping and no flow, and a drop that
// maps nothing (refused, cancelled, its server call given up) leaves the
// destination's operation, inputs and code as they were.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <mapwrightclassicmodel/ctranslationrequest.h>

#include <afx/afxole.h>
#include <afx/cstring.h>

#include <functional>

namespace srvlink {
class CRZServer;
}

namespace mapwrightclassic {

class CNativeMapModel;
class CObjMapBODefAttr;

class MAPWRIGHTCLASSICAPP_EXPORT CMappingDrop {
public:
    // The messages of the drop (the program's own; the translator's are
    // the model's).
    static constexpr UINT kIdsReplaceCode = 384;
    static constexpr UINT kIdsNoSubmap = 339;
    static constexpr UINT kIdsNoCode = 350;

    // The split dialog of a move: false when the person cancels it; on OK
    // the code it produced (empty when the translator gave none).
    using SplitChooser = std::function<bool(CObjMapBODefAttr& source, CObjMapBODefAttr& dest, CString& code)>;

    // True when the drop mapped (or, for the link effect, linked). Without
    // a split chooser a move splits at the first piece with a blank. The
    // translator's calls go through run when given.
    static bool Drop(CNativeMapModel& map, CObjMapBODefAttr& source, CObjMapBODefAttr& dest, DROPEFFECT effect,
                     srvlink::CRZServer* pServer, TranslationPrompt& prompt, const SplitChooser& split = {},
                     const ServerCallRunner& run = {});
    static const char* MessageText(UINT nId);
};

} // namespace mapwrightclassic
