// Test hook for drag and drop: while a CDragScript lives, DoDragDrop runs
// the next queued drag synchronously instead of a QDrag (whose loop waits
// for a person). The drag moves over the given points of windows in turn;
// each point goes, as Qt's drag events do, to the window under it or its
// nearest ancestor that accepts drops (a registered COleDropTarget), so the
// targets' own OnDragEnter/OnDragOver/OnDragLeave/OnDrop run. It then drops
// at the last point or is given up. A drop source given to DoDragDrop is
// asked as in a drag by hand (see Run). A DoDragDrop without a queued drag ends
// at once with DROPEFFECT_NONE and is recorded as unscripted.
#pragma once

#include <afx/afxole.h>
#include <afx/crect.h>
#include <platformui/platformui_export.h>

#include <deque>
#include <vector>

class CWnd;

class PLATFORMUI_EXPORT CDragScript {
public:
    CDragScript();
    ~CDragScript();
    CDragScript(const CDragScript&) = delete;
    CDragScript& operator=(const CDragScript&) = delete;

    class PLATFORMUI_EXPORT Drag {
    public:
        // Moves to a point in the window's client area with the keys and
        // buttons held (MK_LBUTTON, MK_CONTROL, MK_SHIFT, MK_ALT).
        Drag& Over(CWnd* pWnd, CPoint point, DWORD dwKeyState = MK_LBUTTON);
        // Releases the button at the last point (the default end).
        Drag& Drop();
        // Gives the drag up (Escape) at the last point.
        Drag& Cancel();

    private:
        friend class CDragScript;
        struct Point {
            HWND hWnd;
            CPoint point;
            DWORD keyState;
        };
        std::vector<Point> m_points;
        bool m_drop = true;
    };

    // Queues a drag for the next DoDragDrop.
    Drag& NextDrag();

    struct Record {
        DWORD allowed;                    // the effects DoDragDrop allowed
        std::vector<DROPEFFECT> feedback; // the effect answered at each point
        DROPEFFECT result;                // what DoDragDrop returned
        bool scripted;                    // false: no drag was queued
    };
    const std::vector<Record>& GetDrags() const { return m_records; }

    // The script in force, or null (the layer's DoDragDrop asks).
    static CDragScript* Current();
    // Runs the next drag of the MIME data; the layer's DoDragDrop calls it.
    // A drop source is asked at each point, as in a drag by hand: the
    // pointer is put on the point (and back where it was after the drag),
    // QueryContinueDrag with the point's keys (DRAGDROP_S_CANCEL gives the
    // drag up there, DRAGDROP_S_DROP drops there), then GiveFeedback with
    // the point's effect; at the end QueryContinueDrag with the buttons up
    // (a drop) or Escape pressed (Cancel).
    DROPEFFECT Run(const QMimeData* pData, DWORD dwEffects, COleDropSource* pDropSource = nullptr);

private:
    std::deque<Drag> m_drags;
    std::size_t m_next = 0;
    std::vector<Record> m_records;
    CDragScript* m_pOuter = nullptr;
};
