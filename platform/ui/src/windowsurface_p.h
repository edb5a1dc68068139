// What a window shows while something has drawn on it outside its paint
// handler (CClientDC, CWindowDC, GetDC): an image of the window's pixels that
// drawing changes at once and that an overlay on top of the window shows.
// The window's next real repaint ends it, as a repaint on Windows paints over
// what was drawn outside it.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace afxui {

class SurfaceOverlay;

class WindowSurface : public QObject {
public:
    // The surface of a window; made on first use when create is set.
    static WindowSurface* Of(QWidget* window, bool create);
    // The window's pixels as they are now, without starting a surface.
    static QImage Pixels(QWidget* window);

    // The image to draw on: the window's current pixels, taken from the
    // window when nothing drawn outside paint is being shown.
    QImage& Begin();
    // Shows the image on the window now.
    void Flush();
    bool IsActive() const { return m_active; }
    const QImage& Image() const { return m_image; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowSurface(QWidget* window);
    QPointer<QWidget> m_window;
    SurfaceOverlay* m_overlay = nullptr;
    QImage m_image;
    bool m_active = false;
    bool m_flushing = false;
};

} // namespace afxui
