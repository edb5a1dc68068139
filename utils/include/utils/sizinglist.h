// CSizingList: the sizing rules of one resizable dialog and its minimum
// tracking size. The list owns its definitions.
#pragma once

#include <utils/utils_export.h>
#include <utils/controlsizingdefinition.h>

#include <afx/carray.h>

class CWnd;
struct MINMAXINFO;

class UTILS_EXPORT CSizingList : public CArray<CControlSizingDefinition*> {
public:
    CSizingList() = default;
    CSizingList(const CSizingList&) = delete;
    CSizingList& operator=(const CSizingList&) = delete;
    ~CSizingList() override;

    // Every definition's ResizeTo in order; nothing for a 0 width or height
    // (a minimised dialog).
    void ResizeTo(int nWidth, int nHeight);
    void SetContainerInitialSize(int nWidth, int nHeight);

    // The nIndex-th child of pParent (0 the first), or its dialog item nID;
    // null when there is none. With bAttach the result is a new window object
    // attached to the child, owned by the caller (give it to a definition that
    // owns its window); otherwise the window object the layer keeps for it.
    static CWnd* GetChildWindow(const CWnd* pParent, UINT nIndex, bool bAttach);
    static CWnd* GetChildItem(const CWnd* pParent, UINT nID, bool bAttach);

    bool IsUptoScale() const;
    CControlSizingDefinition* GetForControl(const CWnd* pWnd) const;

    // Sets the minimum size once; false when one is set already.
    bool SetMinDimensions(UINT nWidth, UINT nHeight);
    // Puts the minimum size into pInfo's minimum tracking size; false when none is set.
    bool ApplyMinDimensions(MINMAXINFO* pInfo) const;

private:
    UINT m_nMinWidth = 0;
    UINT m_nMinHeight = 0;
};
