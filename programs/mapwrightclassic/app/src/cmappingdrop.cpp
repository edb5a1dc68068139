#include <mapwrightclassicapp/cmappingdrop.h>

#include <mapwrightclassicmodel/actiontext.h>
#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/metaop.h>
#include <mapwrightclassicmodel/ctranslationrequest.h>

#include <memory>
#include <vector>

namespace mapwrightclassic {

namespace {

// What a drop may change of its destination, to be put back when it maps
// nothing.
class CDestState {
public:
    explicit CDestState(const CObjMapBODefAttr& dest) : m_code(dest.m_strCode), m_bGenerated(dest.m_bGenerated)
    {
        m_op.Copy(dest.m_op);
        for (INT_PTR i = 0; i < dest.m_inputs.GetSize(); ++i) {
            m_inputs.push_back(std::make_unique<MetaAttr>());
            m_inputs.back()->Copy(*static_cast<const MetaAttr*>(dest.m_inputs.GetAt(i)));
        }
    }
    void Restore(CObjMapBODefAttr& dest) const
    {
        dest.ClearOperation(OpNone);
        dest.m_op.Copy(m_op);
        for (const std::unique_ptr<MetaAttr>& input : m_inputs) {
            auto* pInput = new MetaAttr;
            pInput->Copy(*input);
            dest.m_inputs.Add(pInput);
        }
        dest.SetCode(m_code);
        dest.m_bGenerated = m_bGenerated;
    }

private:
    MetaOp m_op;
    std::vector<std::unique_ptr<MetaAttr>> m_inputs;
    CString m_code;
    LONG m_bGenerated;
};

} // namespace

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
                        srvlink::CRZServer* pServer, TranslationPrompt& prompt, const SplitChooser& split,
                        const ServerCallRunner& run)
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
        const CDestState before(dest);
        CString code;
        bool bTold = false; // the translator has reported a refusal or failure
        if (kind == OpSplit && split) {
            if (!split(source, dest, code)) {
                before.Restore(dest);
                return false;
            }
        } else {
            dest.ClearOperation(OpNone);
            dest.SetOperation(kind, nullptr, nullptr, nullptr, kind == OpSplit ? 0 : -1);
            dest.AddMetaAttr(&source, kind == OpSplit ? " " : "", "");
            dest.SetCode(CString());
            if (GenerateCode(dest, pServer, prompt, run))
                code = dest.GetCode();
            else
                bTold = true;
        }
        if (code.IsEmpty()) {
            // No mapping, and the old code stays.
            if (!bTold)
                prompt.Show(kIdsNoCode, MessageText(kIdsNoCode));
            before.Restore(dest);
            return false;
        }
        dest.SetCode(code);
        dest.SetActionText(MakeActionText(kind, std::vector<const CObjMapBODefAttr*>{&source}, CString(), CString()));
    }
    map.AddLink(&source, &dest);
    return true;
}

} // namespace mapwrightclassic
