/*
 * Keeps the built-in blocks, one constant and four notes, in a table keyed by command id, with an
 * image list beside it. The constructor fills both through Load. The lookups hand out pointers
 * into the table, so these hold only until the next Load clears it.
 */
#include <blockwright/csystemblocks.h>

#include <blockwright/blockwright.h>
#include <blockwright/editorresources.h>
#include <blockwright/objecttypes.h>

#include "../../res/blockwrightres.h"

namespace blockwright {

CSystemBlocks::CSystemBlocks()
{
    Load();
}

void CSystemBlocks::Load()
{
    const CEditorResourceScope resources;
    const struct {
        WORD nCommand;
        UINT nName;
        WORD nBitmap;
        int nKind;
        // The note type's ordinal, or -1 for the constant.
        int nSubKind;
    } entries[] = {
        {ID_AE_NEWCONSTANT, IDS_AE_NEW_CONSTANT, IDB_AE_NEWCONSTANT, OBJ_CONSTANT, -1},
        {ID_AE_NEWLABEL, IDS_AE_NEW_LABEL, IDB_AE_NEWLABEL, OBJ_STICKY, NOTE_LABEL.GetOrdinal()},
        {ID_AE_NEWDESCRIPTION, IDS_AE_NEW_DESCRIPTION, IDB_AE_NEWDESCRIPTION, OBJ_STICKY,
         NOTE_DESCRIPTION.GetOrdinal()},
        {ID_AE_NEWCOMMENT, IDS_AE_NEW_COMMENT, IDB_AE_NEWCOMMENT, OBJ_STICKY, NOTE_COMMENT.GetOrdinal()},
        {ID_AE_NEWTODO, IDS_AE_NEW_TODO, IDB_AE_NEWTODO, OBJ_STICKY, NOTE_TO_DO.GetOrdinal()},
    };
    m_blocks.clear();
    for (const auto& e : entries)
        m_blocks.emplace(e.nCommand, CBlock(e.nCommand, e.nBitmap, e.nKind, e.nSubKind, LoadResString(e.nName)));
    // Create needs an object without a list, so a repeated Load drops the old one first.
    m_images.DeleteImageList();
    m_images.Create(IDB_AE_SYSTEMBLOCKS, 32, 0, RGB(0, 255, 255));
}

void CSystemBlocks::GetBlocks(std::vector<const CBlock*>& blocks) const
{
    blocks.clear();
    for (const auto& entry : m_blocks)
        blocks.push_back(&entry.second);
}

const CSystemBlocks::CBlock* CSystemBlocks::FindBlock(UINT nCommandId) const
{
    // Only the low 16 bits count: 0x10005 is looked up as 5.
    const auto it = m_blocks.find(static_cast<WORD>(nCommandId));
    return it != m_blocks.end() ? &it->second : nullptr;
}

int CSystemBlocks::GetImageIndex(UINT nCommandId)
{
    switch (nCommandId) {
    case ID_AE_NEWLABEL: return 1;
    case ID_AE_NEWDESCRIPTION: return 2;
    case ID_AE_NEWCOMMENT: return 3;
    case ID_AE_NEWTODO: return 4;
    // The constant lands here too, sharing 0 with unknown ids.
    default: return 0;
    }
}

} // namespace blockwright
