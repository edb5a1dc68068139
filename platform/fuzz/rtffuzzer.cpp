// Reads arbitrary bytes as RTF into a document, as the rich edit control's
// StreamIn does. When the reader takes the input, the document is written
// back as RTF and read again: the writer's own output must be accepted and
// give the same text (the control streams out what it later streams in).
// The reader is internal to PlatformUi, so its source is compiled in.
#include "rtf_p.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what, const QByteArray& rtf)
{
    std::fprintf(stderr, "RTF round trip: %s\n--- written RTF ---\n%s\n", what, rtf.constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Fonts need a GUI application; the offscreen platform needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument first;
    QTextCursor cursor(&first);
    const bool isRtf = afxui::IsRtf(input);
    if (!afxui::InsertRtf(cursor, input)) {
        if (!first.isEmpty())
            Fail("a refused input left text behind", input);
        return 0;
    }
    if (!isRtf)
        Fail("input that is not RTF was read", input);
    const int length = first.characterCount() - 1;
    const QByteArray written = afxui::RtfFromDocument(first, 0, length);
    QTextDocument second;
    QTextCursor again(&second);
    if (!afxui::InsertRtf(again, written))
        Fail("the writer's output was refused", written);
    if (second.toPlainText() != first.toPlainText())
        Fail("the text changed on the way round", written);
    return 0;
}
