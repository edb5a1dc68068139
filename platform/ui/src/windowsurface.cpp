#include "windowsurface_p.h"

#include <QBackingStore>
#include <QEvent>
#include <QPainter>

namespace afxui {

namespace {

const char kSurfaceName[] = "afxWindowSurface";

// Tells a paint into the window's backing store (a real repaint) from one
// into another device (QWidget::grab, QWidget::render): the latter shows the
// window as it is and must not end what was drawn outside paint.
struct PaintTarget : QWidget {
    static bool IsBackingStore(const QWidget* widget)
    {
        QPoint offset;
        QPaintDevice* device = (widget->*(&PaintTarget::redirected))(&offset);
        QBackingStore* store = widget->window()->backingStore();
        return !device || !store || device == store->paintDevice();
    }
};

} // namespace

// Shows the surface's image over the window (and over its children, as a
// window's DC without WS_CLIPCHILDREN draws over them); mouse events pass.
class SurfaceOverlay : public QWidget {
public:
    SurfaceOverlay(WindowSurface* surface, QWidget* window) : QWidget(window), m_surface(surface)
    {
        setObjectName(QString::fromLatin1(kSurfaceName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(window->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_surface->IsActive())
            return;
        QPainter painter(this);
        painter.drawImage(0, 0, m_surface->Image());
    }

private:
    WindowSurface* m_surface;
};

WindowSurface::WindowSurface(QWidget* window) : QObject(window), m_window(window)
{
    setObjectName(QString::fromLatin1(kSurfaceName));
    window->installEventFilter(this);
}

WindowSurface* WindowSurface::Of(QWidget* window, bool create)
{
    if (!window)
        return nullptr;
    auto* surface = window->findChild<WindowSurface*>(QString::fromLatin1(kSurfaceName), Qt::FindDirectChildrenOnly);
    if (!surface && create)
        surface = new WindowSurface(window);
    return surface;
}

QImage WindowSurface::Pixels(QWidget* window)
{
    if (WindowSurface* surface = Of(window, false); surface && surface->m_active)
        return surface->m_image;
    return window ? window->grab().toImage() : QImage();
}

QImage& WindowSurface::Begin()
{
    if (!m_active && m_window) {
        // Raster operations need a 32-bit format with the window's own pixels.
        m_image = m_window->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        m_active = true;
    }
    return m_image;
}

void WindowSurface::Flush()
{
    if (!m_window)
        return;
    if (!m_overlay)
        m_overlay = new SurfaceOverlay(this, m_window);
    m_overlay->setGeometry(m_window->rect());
    m_overlay->raise();
    if (!m_overlay->isVisible())
        m_overlay->show();
    if (m_window->isVisible()) {
        m_flushing = true;
        m_overlay->repaint();
        m_flushing = false;
    }
}

bool WindowSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && m_active) {
        switch (event->type()) {
        case QEvent::Paint:
            if (!m_flushing && PaintTarget::IsBackingStore(m_window))
                m_active = false; // the overlay, painted after the window, now shows nothing
            break;
        case QEvent::Resize:
            m_active = false;
            if (m_overlay)
                m_overlay->setGeometry(m_window->rect());
            break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace afxui
