// The other editor process of the drag test between processes: a window
// standing in for its canvas at the top-left of the screen, which starts a
// drag of the canvas payload when the left button is pressed on it and moved
// (as the canvas drags its selection, or the Library pane a block). The
// payload is given as a type code and the bytes of its text, or as raw bytes
// that do not make a payload. It prints "ready" once shown and "effect N"
// when the drag ends, then quits three seconds later (the receiver reads the
// data after the drop); it gives up after half a minute.
//   canvaspeer payload <type> <text>   a sound payload
//   canvaspeer raw <hex bytes>          the block as given
#include <blockwright/dragpayload.h>

#include <afx/afxole.h>
#include <afx/clipboard.h>
#include <win/globalmem.h>

#include <QApplication>
#include <QByteArray>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class PeerCanvas : public QWidget {
public:
    explicit PeerCanvas(QByteArray block) : m_block(std::move(block)) {}

protected:
    void mousePressEvent(QMouseEvent*) override { m_bPressed = true; }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_bPressed || m_bDragged || !(event->buttons() & Qt::LeftButton))
            return;
        m_bDragged = true;
        HGLOBAL hBlock = GlobalAlloc(GHND, static_cast<SIZE_T>(m_block.size()));
        if (hBlock == nullptr)
            return;
        std::memcpy(GlobalLock(hBlock), m_block.constData(), static_cast<std::size_t>(m_block.size()));
        GlobalUnlock(hBlock);
        COleDataSource source;
        source.CacheGlobalData(static_cast<CLIPFORMAT>(RegisterClipboardFormat("ZT_Blockwright_CanvasDropObject")),
                               hBlock);
        const DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY);
        std::printf("effect %u\n", static_cast<unsigned>(effect));
        std::fflush(stdout);
        // The receiver may still be reading the data: stay a little, as an
        // editor process would.
        QTimer::singleShot(3000, qApp, &QApplication::quit);
    }

private:
    QByteArray m_block;
    bool m_bPressed = false;
    bool m_bDragged = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs("Usage: BlockwrightCanvasPeer payload <type> <text>\n"
                   "       BlockwrightCanvasPeer raw <ignored> <hex bytes>\n"
                   "The other editor process of the drag test: a window at the top left of the screen that\n"
                   "drags the payload when the left button is pressed on it and moved; prints \"ready\" once\n"
                   "shown and \"effect N\" when the drag ends.\n",
                   stdout);
        return 0;
    }
    QApplication app(argc, argv);
    if (argc != 4)
        return 2;
    QByteArray block;
    if (std::strcmp(argv[1], "payload") == 0) {
        HGLOBAL hPayload = blockwright::MakeDragPayload(std::atoi(argv[2]), 0, argv[3]);
        if (hPayload == nullptr)
            return 3;
        block = QByteArray(static_cast<const char*>(GlobalLock(hPayload)), static_cast<int>(GlobalSize(hPayload)));
        GlobalUnlock(hPayload);
        GlobalFree(hPayload);
    } else if (std::strcmp(argv[1], "raw") == 0) {
        block = QByteArray::fromHex(argv[3]);
    } else {
        return 2;
    }
    PeerCanvas window(block);
    window.setWindowTitle("peer canvas");
    window.setGeometry(0, 0, 200, 200);
    window.show();
    QTimer::singleShot(200, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    QTimer::singleShot(30000, &app, &QApplication::quit);
    return app.exec();
}
