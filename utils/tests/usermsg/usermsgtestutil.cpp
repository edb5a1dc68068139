/*
 * Builds a real frame window around one view and a document, and feeds Qt widgets synthetic mouse
 * and key events. The document is created first and handed to the frame through the creation
 * context; it is deleted last, after the windows that refer to it are gone. Events go straight to
 * the given widget with sendEvent, so they are handled before the helper returns and need no real
 * pointer or keyboard focus. Work that a widget queues in response still needs a processEvents
 * call by the test.
 */
#include "usermsgtestutil.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

ViewHost::ViewHost(CRuntimeClass* pViewClass, int width, int height)
{
    m_doc = new CDocument;
    m_doc->m_bAutoDelete = FALSE; // the host deletes it after the frame
    CCreateContext context;
    context.m_pNewViewClass = pViewClass;
    context.m_pCurrentDoc = m_doc;
    m_frame = new CFrameWnd;
    if (!m_frame->Create(nullptr, "Messages", WS_OVERLAPPEDWINDOW, CRect(0, 0, width, height), nullptr, nullptr, 0,
                         &context)) {
        delete m_frame;
        m_frame = nullptr;
        // View() and Frame() stay null, which is how a test notices the failure; the document is
        // still deleted by the destructor.
        return;
    }
    // Makes the view active and sends it its first update, so the active view is asked for
    // afterwards.
    m_frame->InitialUpdateFrame(m_doc, TRUE);
    m_view = m_frame->GetActiveView();
    QApplication::processEvents();
}

ViewHost::~ViewHost()
{
    if (m_frame)
        m_frame->DestroyWindow(); // the frame and its view delete themselves
    // Events still queued by the closing windows run while the document exists.
    QApplication::processEvents();
    delete m_doc;
}

void Click(QWidget* widget, QPoint pos)
{
    const QPoint global = widget->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The last button argument is the state after the event: left is down after the press, none
    // after the release.
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

void DoubleClick(QWidget* widget, QPoint pos)
{
    // Qt reports a double click as press, release, double click, release, so a plain click comes
    // first.
    Click(widget, pos);
    const QPoint global = widget->mapToGlobal(pos);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &dbl);
    QApplication::sendEvent(widget, &release);
}

void Type(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        // Qt's key codes for letters are those of the capitals: 'a' is sent with code 0x41 and the
        // text "a". Other characters use their own code, such as 0x37 for '7'.
        const int key = ch.isLetter() ? ch.toUpper().unicode() : ch.unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

void Press(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}
