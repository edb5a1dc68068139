// Shows the suite's message box for real (no test script answers it), saves
// what the screen shows of it as a PNG with the listing of its controls
// (tests/display/windowpicture.h), then presses one of its buttons.
//
//   QvMessageBoxPicture --out box.png [--options N] [--text T] [--deftext T] [--caption T]
//
// On a private X server: tests/display/on-xvfb.sh QvMessageBoxPicture --out box.png
// Exit status 0 when the picture was saved, 1 when it could not be, 2 for a bad argument.
#include "windowpicture.h"

#include <qvcommon2/defmessagebox.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void Usage()
{
    std::fprintf(stderr, "usage: QvMessageBoxPicture --out box.png [--options N] [--text T] [--deftext T] "
                         "[--caption T]\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs("Usage: QvMessageBoxPicture --out box.png [--options N] [--text T] [--deftext T] [--caption T]\n"
                   "Shows the suite's message box for real, saves what the screen shows of it as a PNG with\n"
                   "the listing of its controls, then presses one of its buttons. Exit status 0 when the\n"
                   "picture was saved, 1 when it could not be, 2 for a bad argument.\n",
                   stdout);
        return 0;
    }
    std::string out, text = "Replace the map?", defText, caption = "Question";
    unsigned options = 7 | 0x20;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!hasValue) {
            Usage();
            return 2;
        }
        if (std::strcmp(argv[i], "--out") == 0)
            out = argv[++i];
        else if (std::strcmp(argv[i], "--options") == 0)
            options = static_cast<unsigned>(std::stoul(argv[++i], nullptr, 0));
        else if (std::strcmp(argv[i], "--text") == 0)
            text = argv[++i];
        else if (std::strcmp(argv[i], "--deftext") == 0)
            defText = argv[++i];
        else if (std::strcmp(argv[i], "--caption") == 0)
            caption = argv[++i];
        else {
            Usage();
            return 2;
        }
    }
    if (out.empty()) {
        Usage();
        return 2;
    }
    QApplication app(argc, argv);
    bool saved = false;
    // Waits for the box to be shown and drawn, saves it, presses its first button.
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        const bool shown = box && box->isVisible() && box->windowHandle() && box->windowHandle()->isExposed();
        if (!shown && clock.elapsed() < 20000)
            return;
        poll.stop();
        // A little time for the first paint to reach the screen.
        QTimer::singleShot(shown ? 500 : 0, [&saved, &out, box, shown] {
            if (shown)
                saved = windowpicture::Save(box, QString::fromStdString(out));
            const auto buttons = box ? box->findChildren<QPushButton*>() : QList<QPushButton*>();
            if (!buttons.isEmpty())
                buttons.front()->click();
            else if (box)
                box->close();
        });
    });
    poll.start(50);
    DMessageBox(text.c_str(), defText.c_str(), caption.c_str(), nullptr, options);
    if (!saved)
        std::fprintf(stderr, "QvMessageBoxPicture: the box was not shown or its picture not saved to %s\n",
                     out.c_str());
    return saved ? 0 : 1;
}
