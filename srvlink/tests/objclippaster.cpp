// Pastes a repository object's clipboard record from the system clipboard,
// waiting up to 20 seconds for it. Writes, each on a line: "record <the
// bytes in hex>", "kind <n>", "token <n>", "server <name>", "name <name>",
// "resolved <1 when this process finds the object, else 0>".
#include <srvlink2/objclipboard.h>

#include <afx/clipboard.h>
#include <win/globalmem.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>

using namespace srvlink2;

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs("Usage: objclippaster\n"
                   "Pastes a repository object's clipboard record from the system clipboard (waiting up to\n"
                   "20 seconds for one) and writes what it holds, a line each.\n",
                   stdout);
        return 0;
    }
    QApplication app(argc, argv);
    const UINT format = RegisterClipboardFormat(kObjectClipboardFormat);
    QElapsedTimer waited;
    waited.start();
    while (!IsClipboardFormatAvailable(format)) {
        if (waited.elapsed() > 20000) {
            std::fprintf(stderr, "no object on the clipboard\n");
            return 1;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (!OpenClipboard(nullptr)) {
        std::fprintf(stderr, "the clipboard could not be opened\n");
        return 1;
    }
    HGLOBAL hMem = GetClipboardData(format);
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(hMem));
    const std::size_t size = GlobalSize(hMem);
    std::printf("record ");
    for (std::size_t i = 0; bytes != nullptr && i < size; ++i)
        std::printf("%02x", bytes[i]);
    std::printf("\n");
    _S_CFRZObj record;
    const bool read = record.Read(bytes, size);
    GlobalUnlock(hMem);
    CloseClipboard();
    if (!read) {
        std::fprintf(stderr, "the record is short\n");
        return 1;
    }
    std::printf("kind %u\ntoken %u\nserver %s\nname %s\nresolved %d\n", record.kind, record.token, record.serverName,
                record.objectName, ClipboardTokens::Resolve(record) != nullptr ? 1 : 0);
    return 0;
}
