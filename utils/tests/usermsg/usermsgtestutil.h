// Helpers of the user message editor tests: a frame that shows one view of a
// document, and mouse clicks and typing delivered to Qt widgets as a user's
// would be.
#pragma once

#include <afx/afxwin.h>

#include <QPoint>
#include <QString>

class QWidget;

// A frame with one view of the given class over a document the test owns.
class ViewHost {
public:
    explicit ViewHost(CRuntimeClass* pViewClass, int width = 640, int height = 480);
    ~ViewHost();
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;

    CDocument& Document() { return *m_doc; }
    CFrameWnd* Frame() { return m_frame; }
    CView* View() { return m_view; }

private:
    CDocument* m_doc = nullptr;
    CFrameWnd* m_frame = nullptr;
    CView* m_view = nullptr;
};

// A left click (press and release) at pos of widget.
void Click(QWidget* widget, QPoint pos);
void DoubleClick(QWidget* widget, QPoint pos);
// One key press and release per character of text.
void Type(QWidget* widget, const QString& text);
// A press and release of a key that has no text (Return, Tab, Delete...).
void Press(QWidget* widget, int key);
