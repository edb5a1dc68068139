// CSystemBlocks: the objects of the canvas that are no function block (a
// constant and the four kinds of note), as the Library and Content panes
// list them under "System": each with the canvas command that creates it,
// its name and picture (a list of five 32 by 32 pictures).
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/cimagelist.h>
#include <afx/cstring.h>
#include <win/wintypes.h>

#include <map>
#include <vector>

namespace blockwright {

class BLOCKWRIGHTEDITOR_EXPORT CSystemBlocks {
public:
    class CBlock {
    public:
        CBlock(WORD nCommandId, WORD nBitmapId, int nKind, int nSubKind, const CString& strName)
            : m_nCommandId(nCommandId),
              m_nBitmapId(nBitmapId),
              m_nKind(nKind),
              m_nSubKind(nSubKind),
              m_strName(strName)
        {}
        WORD GetCommandId() const { return m_nCommandId; }
        WORD GetBitmapId() const { return m_nBitmapId; }
        // The object kind (ObjType: 2 constant, 7 note) and, for a note, the
        // ordinal of its kind (-1 otherwise).
        int GetKind() const { return m_nKind; }
        int GetSubKind() const { return m_nSubKind; }
        const CString& GetName() const { return m_strName; }

    private:
        WORD m_nCommandId;
        WORD m_nBitmapId;
        int m_nKind;
        int m_nSubKind;
        CString m_strName;
    };

    // Loads the entries and the pictures.
    CSystemBlocks();
    CSystemBlocks(const CSystemBlocks&) = delete;
    CSystemBlocks& operator=(const CSystemBlocks&) = delete;

    void Load();
    // The entries, by command id.
    void GetBlocks(std::vector<const CBlock*>& blocks) const;
    const CBlock* FindBlock(UINT nCommandId) const;
    // The picture of a command: 1 to 4 for the notes, 0 for any other.
    static int GetImageIndex(UINT nCommandId);
    ::CImageList* GetImageList() { return &m_images; }

private:
    std::map<WORD, CBlock> m_blocks;
    ::CImageList m_images;
};

} // namespace blockwright
