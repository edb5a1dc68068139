// CControlSizingDefinition: how one control of a resizable dialog reacts when
// the dialog's client size changes (project, preserve, follow steps).
#pragma once

#include <utils/utils_export.h>

#include <win/wintypes.h>
#include <afx/crect.h>

class CWnd;

// Step codes of the step order (up to three, 4 bits each, lowest nibble first).
enum : UINT {
    SIZING_STEP_PROJECT = 1,
    SIZING_STEP_PRESERVE = 2,
    SIZING_STEP_FOLLOW = 4,
};

// Follow mask bits.
enum : UINT {
    SIZING_FOLLOW_LEFT = 0x01,        // the left edge stays
    SIZING_FOLLOW_RIGHT = 0x02,       // the right edge keeps its distance from the container's right edge
    SIZING_FOLLOW_TOP = 0x04,         // the top edge stays
    SIZING_FOLLOW_BOTTOM = 0x08,      // the bottom edge keeps its distance from the container's bottom edge
    SIZING_FOLLOW_FREE_WIDTH = 0x10,  // with one horizontal edge, do not keep the width
    SIZING_FOLLOW_FREE_HEIGHT = 0x20, // with one vertical edge, do not keep the height
};

// Project mask bits: edges scale with the container.
enum : UINT {
    SIZING_PROJECT_HORZ = 0x01,
    SIZING_PROJECT_VERT = 0x02,
};

// Preserve mask bits: the edge goes back to where the control had it.
enum : UINT {
    SIZING_PRESERVE_LEFT = 0x01,
    SIZING_PRESERVE_RIGHT = 0x02,
    SIZING_PRESERVE_TOP = 0x04,
    SIZING_PRESERVE_BOTTOM = 0x08,
};

class UTILS_EXPORT CControlSizingDefinition {
public:
    // bOwnsWindow: the definition deletes pControl (detaching its window first).
    CControlSizingDefinition(CWnd* pControl, UINT nFollowMask, UINT nProjectMask, UINT nPreserveMask, bool bOwnsWindow,
                             UINT nStepOrder);
    // A copy never owns the control (only the original deletes it).
    CControlSizingDefinition(const CControlSizingDefinition& other);
    CControlSizingDefinition& operator=(const CControlSizingDefinition& other);
    virtual ~CControlSizingDefinition();

    // The container's size the rules start from: its outer (window) size,
    // turned into a client size on the first ResizeTo.
    void SetContainerInitialSize(int nWidth, int nHeight);
    // The initial size given was already a client size.
    void ContainerWasInitialized();
    // Applies the rules for the container's new client size.
    void ResizeTo(int nWidth, int nHeight);

    bool IsUptoScale() const;
    bool ParentChanged() const;
    bool ParentHasResized() const;
    // Moves the control back to the rectangle last computed.
    void RestoreLastControlSize();
    bool SizesControl(const CWnd* pWnd) const;

private:
    virtual void Project();
    void Preserve();
    void Follow();
    void ExecuteSizing(UINT nStep);

    UINT m_nStepOrder;
    bool m_bOwnsWindow;
    RECT m_rcContainerWindow{};
    RECT m_rcContainerClient{};
    RECT m_rcControl{};
    bool m_bFirstResize = true;
    CWnd* m_pControl;
    double m_dVertScale = 1.0;
    double m_dHorzScale = 1.0;
    UINT m_nProjectMask;
    UINT m_nFollowMask;
    UINT m_nPreserveMask;
    int m_nPrevWidth = 0;
    int m_nPrevHeight = 0;
    int m_nNewWidth = 0;
    int m_nNewHeight = 0;
    RECT m_rcWork{};
};
