/*
 * Turns a drag from source attributes onto a destination attribute into a mapping, or into bare
 * links. Drop wraps a single source for DropSources, which filters the sources, picks join,
 * submap, split or plain copy by the effect and the attributes, and takes the code from a dialog
 * or from GenerateCode. CDestState keeps the destination as it was, so that a cancelled dialog or
 * absent code can be undone. Links are added last, once the mapping stands.
 */
#include <mapwrightclassicapp/cmappingdrop.h>

#include <mapwrightclassicmodel/actiontext.h>
#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/metaop.h>
#include <mapwrightclassicmodel/ctranslationrequest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace mapwrightclassic {

namespace {

// What a drop may change of its destination, to be put back when it maps
// nothing.
class CDestState {
public:
    // The inputs are copied into objects of the state's own, so the snapshot does not depend on
    // the destination's list while a drop rebuilds it.
    explicit CDestState(const CObjMapBODefAttr& dest)
        : m_code(dest.m_strCode),
          m_action(dest.m_strAction),
          m_bGenerated(dest.m_bGenerated)
    {
        m_op.Copy(dest.m_op);
        for (INT_PTR i = 0; i < dest.m_inputs.GetSize(); ++i) {
            m_inputs.push_back(std::make_unique<MetaAttr>());
            m_inputs.back()->Copy(*static_cast<const MetaAttr*>(dest.m_inputs.GetAt(i)));
        }
    }
    // Clears first, because the inputs are then appended one by one. The destination gets fresh
    // copies as raw pointers and the snapshot keeps its own.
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
        dest.SetActionText(m_action);
        // Assigned after the setters, so the saved value stands whatever they do to the flag.
        dest.m_bGenerated = m_bGenerated;
    }

private:
    MetaOp m_op;
    std::vector<std::unique_ptr<MetaAttr>> m_inputs;
    CString m_code;
    CString m_action;
    LONG m_bGenerated;
};

} // namespace

// An unknown id gives an empty string, not null. The text of 360 still holds its %s, which the
// caller has to fill in.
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

// Fills in the split chooser alone. With one source the join branch is never reached.
bool CMappingDrop::Drop(CNativeMapModel& map, CObjMapBODefAttr& source, CObjMapBODefAttr& dest, DROPEFFECT effect,
                        srvlink::CRZServer* pServer, TranslationPrompt& prompt, const SplitChooser& split,
                        const ServerCallRunner& run)
{
    Dialogs dialogs;
    dialogs.split = split;
    return DropSources(map, {&source}, source, dest, effect, pServer, prompt, dialogs, run);
}

bool CMappingDrop::DropSources(CNativeMapModel& map, const std::vector<CObjMapBODefAttr*>& collected,
                               CObjMapBODefAttr& dragged, CObjMapBODefAttr& dest, DROPEFFECT effect,
                               srvlink::CRZServer* pServer, TranslationPrompt& prompt, const Dialogs& dialogs,
                               const ServerCallRunner& run)
{
    // The destination never reads itself; each source once.
    std::vector<CObjMapBODefAttr*> sources;
    // Null, the destination and repeats fall out while the order stays: A, A, null, B leaves A, B.
    for (CObjMapBODefAttr* pSource : collected)
        if (pSource != nullptr && pSource != &dest &&
            std::find(sources.begin(), sources.end(), pSource) == sources.end())
            sources.push_back(pSource);
    if (&dragged == &dest || sources.empty())
        return false;
    // The effect is compared as a whole, so a combination such as copy and link together is
    // refused below. A link skips the code question and the whole mapping block.
    const bool bLink = effect == DROPEFFECT_LINK;
    if (!bLink && effect != DROPEFFECT_COPY && effect != DROPEFFECT_MOVE)
        return false;
    if (!bLink && !dest.GetCode().IsEmpty() && !prompt.AskYesNo(kIdsReplaceCode, MessageText(kIdsReplaceCode)))
        return false;
    // The dragged attribute replaces the list even if it was not among the collected ones, and so
    // the loop at the end links it alone.
    if (effect == DROPEFFECT_MOVE)
        sources = {&dragged}; // a split reads the dragged attribute alone
    if (!bLink) {
        // Taken before any dialog runs, since the join and split dialogs are handed the
        // destination itself.
        const CDestState before(dest);
        CString code;
        bool bTold = false; // the translator or a dialog has said why there is no code
        if (effect == DROPEFFECT_COPY && sources.size() > 1) {
            // A join dialog that is not set counts as a cancel: nothing is mapped and no message
            // is shown.
            if (!dialogs.join || !dialogs.join(sources, dest, code)) {
                before.Restore(dest);
                return false;
            }
        } else if (effect == DROPEFFECT_COPY && sources[0]->HasChildDef() && dest.HasChildDef()) {
            CObjMapBODefAttr& from = *sources[0];
            const CString fromType = from.m_pChildDef->GetName(), toType = dest.m_pChildDef->GetName();
            std::vector<SubmapCandidate> maps;
            // The maps are looked up only when there is a server. Nothing in the destination has
            // changed yet, so this way out needs no restore.
            if (pServer == nullptr || !dialogs.findMaps || !dialogs.findMaps(fromType, toType, maps) || maps.empty()) {
                // No map of that signature (or none could be asked for).
                prompt.Show(kIdsNoSubmap, MessageText(kIdsNoSubmap));
                return false;
            }
            CString name, type, condition;
            if (!dialogs.submap || !dialogs.submap(maps, name, type, condition)) {
                before.Restore(dest);
                return false;
            }
            dest.ClearOperation(OpNone);
            dest.SetOperation(OpSubmap, name, type, condition, -1);
            dest.AddMetaAttr(&from, "", "");
            // The old code is emptied first, so a generation that succeeds without storing any
            // reads back as empty and ends as unmapped below.
            dest.SetCode(CString());
            if (GenerateCode(dest, pServer, prompt, run))
                code = dest.GetCode();
            else
                bTold = true;
            if (!code.IsEmpty())
                dest.SetActionText(MakeActionText(OpSubmap, {&from}, fromType, toType));
        } else if (effect == DROPEFFECT_MOVE && dialogs.split) {
            // Without a split chooser a move falls to the last branch, which sets up a split with
            // fixed arguments.
            if (!dialogs.split(dragged, dest, code)) {
                before.Restore(dest);
                return false;
            }
            if (!code.IsEmpty())
                dest.SetActionText(MakeActionText(OpSplit, {&dragged}));
        } else {
            // Only copy and move get here. Copy passes -1 and an empty string, split passes 0 and
            // a single blank.
            const LONG kind = effect == DROPEFFECT_COPY ? OpCopy : OpSplit;
            dest.ClearOperation(OpNone);
            dest.SetOperation(kind, nullptr, nullptr, nullptr, kind == OpSplit ? 0 : -1);
            dest.AddMetaAttr(sources[0], kind == OpSplit ? " " : "", "");
            dest.SetCode(CString());
            if (GenerateCode(dest, pServer, prompt, run))
                code = dest.GetCode();
            else
                bTold = true;
            if (!code.IsEmpty())
                dest.SetActionText(MakeActionText(kind, std::vector<const CObjMapBODefAttr*>{sources[0]}));
        }
        if (code.IsEmpty()) {
            // No mapping, and the old code stays.
            if (!bTold)
                prompt.Show(kIdsNoCode, MessageText(kIdsNoCode));
            before.Restore(dest);
            return false;
        }
        // A dialog returns its code only through the variable, so it is stored here; for generated
        // code this sets the same text again.
        dest.SetCode(code);
    }
    for (CObjMapBODefAttr* pSource : sources)
        map.AddLink(pSource, &dest);
    return true;
}

} // namespace mapwrightclassic
