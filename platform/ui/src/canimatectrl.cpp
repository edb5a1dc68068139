/*
 * Shows a turning ring of dots as the animation control, whatever clip is asked for. The Open,
 * Play and Stop calls of CAnimateCtrl become ACM_ messages, AnimateMessage unpacks those for the
 * widget, and IsPlaying asks the widget directly. A timer then steps the frame within the limits
 * Play has set. Nothing is painted or played until Open has succeeded with a nonzero argument.
 */
#include <afx/canimatectrl.h>

#include "cwnd_p.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CAnimateCtrl, CWnd)

namespace {

// The busy clip: kFrames dots on a circle, the frame's dot darkest and the
// ones behind it fading, so that playing the frames in order turns the ring.
class AnimateWidget : public QWidget {
public:
    static constexpr int kFrames = 12;
    static constexpr int kFrameMs = 80;

    AnimateWidget(DWORD style, QWidget* parent) : QWidget(parent), m_style(style)
    {
        m_timer.setInterval(kFrameMs);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Advance(); });
    }

    // Opening and closing both end a running play and return to frame 0, so a play never carries
    // over into the next clip.
    bool Open(bool open)
    {
        m_timer.stop();
        m_open = open;
        m_frame = 0;
        if (open && (m_style & ACS_AUTOPLAY))
            Play(0, kFrames - 1, -1);
        update();
        return true;
    }

    bool Play(int from, int to, int rep)
    {
        if (!m_open)
            return false;
        // m_to is clamped from m_from upwards, so the range is never reversed: 8 to 3 plays frame
        // 8 alone. An nTo of -1 arrives from the message as 65535 and becomes 11, the last frame.
        m_from = std::clamp(from, 0, kFrames - 1);
        m_to = std::clamp(to, m_from, kFrames - 1);
        m_rep = rep;
        m_frame = m_from;
        if (rep != 0)
            m_timer.start();
        update();
        return true;
    }

    void Stop() { m_timer.stop(); }
    bool IsPlaying() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_open)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int side = std::min(width(), height());
        const QPointF centre =
            (m_style & ACS_CENTER) ? QPointF(width() / 2.0, height() / 2.0) : QPointF(side / 2.0, side / 2.0);
        const double radius = side * 0.38;
        const double dot = std::max(1.5, side * 0.07);
        const QColor ink = palette().color(QPalette::WindowText);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < kFrames; ++i) {
            // Steps by which dot i trails the current one; adding kFrames keeps the remainder from
            // going negative. At frame 2, dot 11 is 3 behind and gets alpha 0.75, while dot 3 is
            // 11 behind and is raised to 0.15.
            const int behind = (m_frame - i + kFrames) % kFrames;
            QColor c = ink;
            c.setAlphaF(std::max(0.15, 1.0 - behind / static_cast<double>(kFrames)));
            painter.setBrush(c);
            const double angle = 2 * M_PI * i / kFrames - M_PI / 2;
            painter.drawEllipse(centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)), dot, dot);
        }
    }

private:
    void Advance()
    {
        if (m_frame < m_to) {
            // A positive count drops at the end of each pass: with 2, the first end leaves 1 and
            // restarts, the second reaches 0 and stops on the last frame. A negative count is
            // never decremented and loops until Stop.
            ++m_frame;
        } else if (m_rep > 0 && --m_rep == 0) {
            m_timer.stop();
            return;
        } else {
            m_frame = m_from;
        }
        update();
    }

    DWORD m_style;
    QTimer m_timer;
    bool m_open = false;
    int m_frame = 0;
    int m_from = 0;
    int m_to = kFrames - 1;
    int m_rep = -1;
};

// Null when the window has no widget or one of another type. The class has no Q_OBJECT, so
// qobject_cast would not work here.
AnimateWidget* Animation(const CWnd* w)
{
    return dynamic_cast<AnimateWidget*>(w->GetWidget());
}

} // namespace

QWidget* CAnimateCtrl::CreateWidget(DWORD dwStyle, QWidget* parent)
{
    return new AnimateWidget(dwStyle, parent);
}

BOOL CAnimateCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(ANIMATE_CLASS, "", dwStyle, rect, pParentWnd, nID);
}

BOOL CAnimateCtrl::Open(UINT nID)
{
    return static_cast<BOOL>(SendMessage(ACM_OPEN, 0, static_cast<LPARAM>(nID)));
}

BOOL CAnimateCtrl::Open(LPCTSTR lpszFileName)
{
    return static_cast<BOOL>(SendMessage(ACM_OPEN, 0, reinterpret_cast<LPARAM>(lpszFileName)));
}

BOOL CAnimateCtrl::Play(UINT nFrom, UINT nTo, UINT nRep)
{
    return static_cast<BOOL>(SendMessage(ACM_PLAY, nRep, MAKELPARAM(nFrom, nTo)));
}

BOOL CAnimateCtrl::Stop()
{
    return static_cast<BOOL>(SendMessage(ACM_STOP));
}

BOOL CAnimateCtrl::IsPlaying() const
{
    const AnimateWidget* w = Animation(this);
    return w && w->IsPlaying();
}

namespace afxui {

LRESULT AnimateMessage(QWidget* widget, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* w = dynamic_cast<AnimateWidget*>(widget);
    if (!w)
        return 0;
    switch (message) {
    case ACM_OPEN: return w->Open(lParam != 0);
    // The cast turns an nRep of 0xFFFFFFFF back into -1, which loops endlessly.
    case ACM_PLAY: return w->Play(LOWORD(lParam), HIWORD(lParam), static_cast<int>(wParam));
    case ACM_STOP: w->Stop(); return TRUE;
    case ACM_ISPLAYING: return w->IsPlaying();
    default: return 0;
    }
}

} // namespace afxui
