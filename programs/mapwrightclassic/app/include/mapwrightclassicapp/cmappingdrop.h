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
#include <mapwrightclassictools/mappingoperations.h>

#include <afx/afxole.h>
#include <afx/cstring.h>

#include <functional>
#include <vector>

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

    // The join dialog of a copy from several sources: false when the person
    // cancels it; on OK the code it produced (empty when none).
    using JoinChooser =
        std::function<bool(const std::vector<CObjMapBODefAttr*>& sources, CObjMapBODefAttr& dest, CString& code)>;
    // The server's maps from one business object type to another; false
    // when the call failed (it has told why).
    using SubmapFinder =
        std::function<bool(const CString& sourceType, const CString& destType, std::vector<SubmapCandidate>& maps)>;
    // The submap chosen and its condition; false when either dialog was
    // cancelled.
    using SubmapChooser =
        std::function<bool(const std::vector<SubmapCandidate>& maps, CString& name, CString& type, CString& condition)>;
    struct Dialogs {
        SplitChooser split;
        JoinChooser join;
        SubmapFinder findMaps;
        SubmapChooser submap;
    };

    // A drop of the collected sources (the dragged attribute among them)
    // on dest. The link effect links each source; the copy effect joins
    // several through the join dialog, or copies one, or, when both it and
    // dest hold business objects, calls a submap the person chooses among
    // the server's maps of that signature (none found: message 339); the
    // move effect splits the dragged attribute alone. A mapping draws a flow
    // from each source it reads; a cancelled dialog or a mapping without
    // code leaves dest as it was and draws none.
    static bool DropSources(CNativeMapModel& map, const std::vector<CObjMapBODefAttr*>& sources,
                            CObjMapBODefAttr& dragged, CObjMapBODefAttr& dest, DROPEFFECT effect,
                            srvlink::CRZServer* pServer, TranslationPrompt& prompt, const Dialogs& dialogs,
                            const ServerCallRunner& run = {});

    // True when the drop mapped (or, for the link effect, linked). Without
    // a split chooser a move splits at the first piece with a blank. The
    // translator's calls go through run when given.
    static bool Drop(CNativeMapModel& map, CObjMapBODefAttr& source, CObjMapBODefAttr& dest, DROPEFFECT effect,
                     srvlink::CRZServer* pServer, TranslationPrompt& prompt, const SplitChooser& split = {},
                     const ServerCallRunner& run = {});
    static const char* MessageText(UINT nId);
};

} // namespace mapwrightclassic
