// Copies a repository object's clipboard record to the system clipboard and
// keeps the clipboard's data served until standard input ends (or a minute
// has passed). Writes, each on a line: "object <address of the object>",
// "server <address of its server>", "record <340 bytes in hex>", "ready".
#include <srvlink2/crzobj.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/objclipboard.h>

#include <afx/clipboard.h>
#include <win/globalmem.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>
#include <cstring>

using namespace srvlink2;

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs("Usage: objclipcopier\n"
                   "Copies a repository object's clipboard record to the system clipboard and serves it\n"
                   "until standard input ends (or a minute has passed); writes \"object\", \"server\",\n"
                   "\"record\" and \"ready\" lines.\n",
                   stdout);
        return 0;
    }
    QApplication app(argc, argv);
    CRZServer server("PROD_ICS");
    CRZObj object("OrderToInvoice", &server, 0x02);
    HGLOBAL hMem = object.PrepareClipboardData(5);
    const UINT format = RegisterClipboardFormat(kObjectClipboardFormat);
    if (hMem == nullptr || !OpenClipboard(nullptr) || !EmptyClipboard()) {
        std::fprintf(stderr, "the clipboard could not be had\n");
        return 1;
    }
    if (SetClipboardData(format, hMem) == nullptr) {
        std::fprintf(stderr, "the record was refused\n");
        GlobalFree(hMem);
        CloseClipboard();
        return 1;
    }
    CloseClipboard();

    std::printf("object %llx\nserver %llx\nrecord ",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&object)),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&server)));
    // The block now belongs to the clipboard; reading it back is allowed.
    if (!OpenClipboard(nullptr))
        return 1;
    HGLOBAL held = GetClipboardData(format);
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(held));
    for (std::size_t i = 0; bytes != nullptr && i < GlobalSize(held); ++i)
        std::printf("%02x", bytes[i]);
    GlobalUnlock(held);
    CloseClipboard();
    std::printf("\nready\n");
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    QTimer::singleShot(60000, &app, &QApplication::quit);
    return app.exec();
}
