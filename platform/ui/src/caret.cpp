// The caret: one per application, as one per thread in the system the layer
// follows. It is a child widget of its owner's window, drawn solid (or from a
// bitmap) and blinking while shown; it goes when the owner's window goes.

#include <afx/cgdiobject.h>
#include <afx/cwnd.h>

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class CaretWidget : public QWidget {
public:
    CaretWidget(QWidget* owner, const QSize& size, const QPixmap& image, bool gray)
        : QWidget(owner),
          m_image(image),
          m_gray(gray)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(size);
        hide();
        const int flash = QApplication::cursorFlashTime();
        m_blink.setInterval(flash > 0 ? flash / 2 : 500);
        QObject::connect(&m_blink, &QTimer::timeout, this, [this] {
            m_on = !m_on;
            update();
        });
    }

    // Shown from now (the blink starts in its visible phase) or hidden.
    void SetShown(bool shown)
    {
        m_on = true;
        setVisible(shown);
        if (shown) {
            raise();
            m_blink.start();
        } else {
            m_blink.stop();
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_on)
            return;
        QPainter painter(this);
        if (!m_image.isNull())
            painter.drawPixmap(0, 0, m_image);
        else
            painter.fillRect(rect(), m_gray ? QColor(128, 128, 128) : QColor(0, 0, 0));
    }

private:
    QPixmap m_image;
    bool m_gray;
    bool m_on = true;
    QTimer m_blink;
};

struct Caret {
    QPointer<CaretWidget> widget;
    HWND owner = nullptr;
    int hideCount = 1; // a new caret is hidden until ShowCaret
    CPoint pos;
};

Caret& TheCaret()
{
    static Caret caret;
    return caret;
}

// The caret, when it is still there (its owner's window may have gone).
CaretWidget* LiveCaret()
{
    Caret& c = TheCaret();
    if (!c.widget || !IsWindow(c.owner)) {
        delete c.widget;
        c = Caret{};
    }
    return c.widget;
}

void MakeCaret(CWnd* owner, const QSize& size, const QPixmap& image, bool gray)
{
    DestroyCaret();
    QWidget* w = owner ? owner->GetWidget() : nullptr;
    if (!w)
        return;
    Caret& c = TheCaret();
    c.widget = new CaretWidget(w, size, image, gray);
    c.owner = owner->m_hWnd;
    c.hideCount = 1;
    c.pos = CPoint(0, 0);
}

CaretWidget* OwnedCaret(const CWnd* owner)
{
    CaretWidget* w = LiveCaret();
    return w && owner && TheCaret().owner == owner->m_hWnd ? w : nullptr;
}

} // namespace

void CWnd::CreateCaret(CBitmap* pBitmap)
{
    QPixmap* image = pBitmap ? pBitmap->GetQPixmap() : nullptr;
    if (image && !image->isNull())
        MakeCaret(this, image->size(), *image, false);
}

void CWnd::CreateSolidCaret(int nWidth, int nHeight)
{
    // A width or height of 0 is the system's border width and the window's font height.
    MakeCaret(this, QSize(nWidth > 0 ? nWidth : 1, nHeight > 0 ? nHeight : 16), QPixmap(), false);
}

void CWnd::CreateGrayCaret(int nWidth, int nHeight)
{
    MakeCaret(this, QSize(nWidth > 0 ? nWidth : 1, nHeight > 0 ? nHeight : 16), QPixmap(), true);
}

void CWnd::ShowCaret()
{
    CaretWidget* w = OwnedCaret(this);
    if (!w || TheCaret().hideCount == 0)
        return;
    if (--TheCaret().hideCount == 0)
        w->SetShown(true);
}

void CWnd::HideCaret()
{
    CaretWidget* w = OwnedCaret(this);
    if (!w)
        return;
    if (TheCaret().hideCount++ == 0)
        w->SetShown(false);
}

void CWnd::SetCaretPos(POINT point)
{
    if (CaretWidget* w = LiveCaret()) {
        TheCaret().pos = CPoint(point.x, point.y);
        w->move(point.x, point.y);
        if (w->isVisible())
            w->SetShown(true); // moving restarts the blink in its visible phase
    }
}

CPoint CWnd::GetCaretPos()
{
    return LiveCaret() ? TheCaret().pos : CPoint(0, 0);
}

BOOL DestroyCaret()
{
    Caret& c = TheCaret();
    const bool had = c.widget && IsWindow(c.owner);
    delete c.widget;
    c = Caret{};
    return had ? TRUE : FALSE;
}

BOOL GetCaretPos(LPPOINT lpPoint)
{
    if (!lpPoint || !LiveCaret())
        return FALSE;
    *lpPoint = POINT{TheCaret().pos.x, TheCaret().pos.y};
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    if (!LiveCaret())
        return FALSE;
    CWnd::SetCaretPos(CPoint(x, y));
    return TRUE;
}
