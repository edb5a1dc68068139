#include <mapwrightclassicapp/cmappingdrop.h>

#include <mapwrightclassicmodel/actiontext.h>
#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/ctranslationrequest.h>

#include <vector>

namespace mapwrightclassic {

const char* CMappingDrop::MessageText(UINT nId)
{
    switch (nId) {
    case kIdsReplaceCode: return "The attribute has code already. Replace it with the new mapping?";
    case kIdsNoSubmap: return "No map leads from the source's business object to the destination's.";
    case kIdsNoCode: return "The translator produced no code: the attribute is not mapped.";
    case 360: return "The destination %s has a mapping. Delete the mapping with the data flow?";
    case 361: return "Delete the selected data flows?";
    default: return "";
    }
}

bool CMappingDrop::Drop(CNativeMapModel& map, CObjMapBODefAttr& source, CObjMapBODefAttr& dest, DROPEFFECT effect,
                        srvlink::CRZServer* pServer, TranslationPrompt& prompt, const SplitChooser& split)
{
    if (&source == &dest)
        return false;
    const bool bLink = effect == DROPEFFECT_LINK;
    if (!bLink && !dest.GetCode().IsEmpty() && !prompt.AskYesNo(kIdsReplaceCode, MessageText(kIdsReplaceCode)))
        return false;
    if (!bLink) {
        if (effect != DROPEFFECT_COPY && effect != DROPEFFECT_MOVE)
            return false;
        if (effect == DROPEFFECT_COPY && source.HasChildDef() && dest.HasChildDef()) {
            // A submap needs a map of that signature; none is chosen here.
            prompt.Show(kIdsNoSubmap, MessageText(kIdsNoSubmap));
            return false;
        }
        const LONG kind = effect == DROPEFFECT_COPY ? OpCopy : OpSplit;
        const CString oldCode = dest.GetCode();
        CString code;
        bool bTold = false; // the translator has reported a refusal or failure
        if (kind == OpSplit && split) {
            if (!split(source, dest, code))
                return false;
        } else {
            dest.ClearOperation(OpNone);
            dest.SetOperation(kind, nullptr, nullptr, nullptr, kind == OpSplit ? 0 : -1);
            dest.AddMetaAttr(&source, kind == OpSplit ? " " : "", "");
            dest.SetCode(CString());
            if (GenerateCode(dest, pServer, prompt))
                code = dest.GetCode();
            else
                bTold = true;
        }
        if (code.IsEmpty()) {
            // No mapping, and the old code stays.
            if (!bTold)
                prompt.Show(kIdsNoCode, MessageText(kIdsNoCode));
            dest.ClearOperation(OpNone);
            dest.SetCode(oldCode);
            return false;
        }
        dest.SetCode(code);
        dest.SetActionText(MakeActionText(kind, std::vector<const CObjMapBODefAttr*>{&source}, CString(), CString()));
    }
    map.AddLink(&source, &dest);
    return true;
}

} // namespace mapwrightclassic
