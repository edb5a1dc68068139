// The clipboard calls, registered formats and the OLE data source and data
// object on the clipboard (offscreen: the clipboard of this process).
#include <afx/afxole.h>
#include <afx/clipboard.h>
#include <afx/cwnd.h>
#include <win/globalmem.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The block is exactly as long as the string and gets no terminator, so a caller storing CF_TEXT
// must put the NUL in the string itself. The block belongs to the caller until a clipboard or data
// source call accepts it.
HGLOBAL BlockOf(const std::string& bytes)
{
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(hMem), bytes.data(), bytes.size());
    GlobalUnlock(hMem);
    return hMem;
}

// Copies by GlobalSize and not up to a NUL, so binary records compare whole. The block stays with
// its owner. A handle that cannot be locked gives the same empty string as an empty block would.
std::string BytesOf(HGLOBAL hMem)
{
    const auto* bytes = static_cast<const char*>(GlobalLock(hMem));
    if (bytes == nullptr)
        return std::string();
    std::string copy(bytes, GlobalSize(hMem));
    GlobalUnlock(hMem);
    return copy;
}

// A record with NULs and high bytes in it, as binary formats are.
const std::string kRecord("\x05\x00\x00\x00\xff\x10\x00\x7fname\0\0tail", 18);

} // namespace

TEST(Clipboard, FormatsAreRegisteredOncePerNameWhateverTheLetterCase)
{
    const UINT object = RegisterClipboardFormat("Suite Clip Object");
    struct Case {
        const char* name;
        bool sameAsObject;
    };
    // The last name holds a slash and a semicolon, which are separators in a MIME type; it must
    // still get a number different from the first name's.
    const Case cases[] = {{"Suite Clip Object", true},
                          {"SUITE CLIP OBJECT", true},
                          {"suite clip object", true},
                          {"Suite Clip Object 2", false},
                          {"Suite/Clip;Object", false}};
    for (const Case& c : cases) {
        const UINT format = RegisterClipboardFormat(c.name);
        // Win32 keeps 0xC000 to 0xFFFF for registered formats, clear of predefined ones such as
        // CF_TEXT.
        EXPECT_GE(format, 0xC000u) << c.name;
        EXPECT_EQ(format == object, c.sameAsObject) << c.name;
    }
    // Zero is the failure result, so a name that is empty or null registers nothing.
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    EXPECT_EQ(RegisterClipboardFormat(nullptr), 0u);

    char name[64];
    // The count leaves out the terminating NUL: 5 + 1 + 4 + 1 + 6 = 17.
    EXPECT_EQ(GetClipboardFormatName(object, name, sizeof name), 17);
    EXPECT_STREQ(name, "Suite Clip Object"); // the first spelling
    // A buffer of 6 holds five characters and the NUL, so the name is cut to fit and the result is
    // 5.
    EXPECT_EQ(GetClipboardFormatName(object, name, 6), 5);
    EXPECT_STREQ(name, "Suite");
    // A predefined format has no registered name to return.
    EXPECT_EQ(GetClipboardFormatName(CF_TEXT, name, sizeof name), 0);
    EXPECT_EQ(GetClipboardFormatName(0xFFFF, name, sizeof name), 0);
}

TEST(Clipboard, DataSetUnderFormatsIsReadBackWholeAndIsTheSystemClipboards)
{
    const UINT object = RegisterClipboardFormat("Suite Clip Object");
    const UINT other = RegisterClipboardFormat("Suite Clip Other");
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL record = BlockOf(kRecord);
    // Getting the same handle back means the clipboard has taken the block, so the test must not
    // free it.
    EXPECT_EQ(SetClipboardData(object, record), record);
    // The length is given because a plain literal would end at its NUL: five bytes of UTF-8 text
    // and the terminator make 6.
    HGLOBAL text = BlockOf(std::string("caf\xc3\xa9\0", 6));
    EXPECT_EQ(SetClipboardData(CF_TEXT, text), text);
    ASSERT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(object));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(other));
    // Another program reads the system clipboard: the MIME data holds it.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The terminator belongs to the CF_TEXT block only; the system clipboard's text ends before
    // it.
    EXPECT_EQ(data->text(), QString::fromUtf8("caf\xc3\xa9"));
    // The MIME type carries the format's name in lower case with its spaces percent-encoded, which
    // fits names matching whatever their letter case.
    EXPECT_EQ(data->data("application/x-suite-format.suite%20clip%20object").toStdString(), kRecord);

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(BytesOf(GetClipboardData(object)), kRecord);
    EXPECT_EQ(BytesOf(GetClipboardData(CF_TEXT)), std::string("caf\xc3\xa9\0", 6));
    EXPECT_EQ(GetClipboardData(other), nullptr);
    ASSERT_TRUE(CloseClipboard());

    // Data another program put there (no block of ours) reads the same way.
    auto* foreign = new QMimeData;
    foreign->setData("application/x-suite-format.suite%20clip%20other", QByteArray("abc", 3));
    // Qt's clipboard takes ownership of the object and drops the earlier contents, so the first
    // format is gone without a call to EmptyClipboard.
    QGuiApplication::clipboard()->setMimeData(foreign);
    EXPECT_FALSE(IsClipboardFormatAvailable(object));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(BytesOf(GetClipboardData(other)), "abc");
    EXPECT_EQ(GetClipboardData(object), nullptr);
    ASSERT_TRUE(CloseClipboard());
}

TEST(Clipboard, CallsOutsideAnOpenClipboardAndRefusedDataChangeNothing)
{
    const UINT object = RegisterClipboardFormat("Suite Clip Object");
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL first = BlockOf("first");
    ASSERT_EQ(SetClipboardData(object, first), first);
    ASSERT_TRUE(CloseClipboard());

    HGLOBAL mine = BlockOf("second");
    // The clipboard is closed here, so these four calls must all fail and leave "first" in place.
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(object, mine), nullptr);
    EXPECT_EQ(GetClipboardData(object), nullptr);
    EXPECT_FALSE(CloseClipboard());

    CWnd a;
    CWnd b;
    ASSERT_TRUE(a.CreateEx(0, nullptr, "a", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(b.CreateEx(0, nullptr, "b", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(OpenClipboard(a.GetSafeHwnd()));
    EXPECT_FALSE(OpenClipboard(b.GetSafeHwnd()));       // a has it open
    EXPECT_EQ(SetClipboardData(0xFFFE, mine), nullptr); // nobody registered it
    EXPECT_EQ(SetClipboardData(object, nullptr), nullptr);
    // Without EmptyClipboard the data is added to what is there.
    HGLOBAL text = BlockOf(std::string("t\0", 2));
    EXPECT_EQ(SetClipboardData(CF_TEXT, text), text);
    // While the clipboard is open, the very handle that was set comes back, not a copy, so it must
    // not be freed.
    EXPECT_EQ(GetClipboardData(CF_TEXT), text);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(object));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(b.GetSafeHwnd()));
    EXPECT_EQ(BytesOf(GetClipboardData(object)), "first");
    ASSERT_TRUE(CloseClipboard());
    // The refused block is still the caller's.
    EXPECT_EQ(BytesOf(mine), "second");
    // GlobalFree returns null on success, which shows that neither refused call took or freed the
    // block.
    EXPECT_EQ(GlobalFree(mine), nullptr);
}

TEST(Clipboard, DataSourceOnTheClipboardIsReadByADataObjectAndEndsWhenReplaced)
{
    // Static because a member function of a local class cannot use the enclosing function's
    // automatic variables.
    static int s_deleted = 0;
    struct CountedSource : COleDataSource {
        ~CountedSource() override { ++s_deleted; }
    };
    const UINT object = RegisterClipboardFormat("Suite Clip Object");
    auto* source = new CountedSource;
    source->CacheGlobalData(static_cast<CLIPFORMAT>(object), BlockOf(kRecord));
    // The added "!" makes this block one byte longer than the first, so the reads below can tell
    // which of them was kept.
    source->CacheGlobalData(static_cast<CLIPFORMAT>(object), BlockOf(kRecord + "!")); // replaces (and frees) the first
    // From here the clipboard holds the source; the test never deletes it and must not use the
    // pointer once the clipboard is emptied.
    source->SetClipboard();
    EXPECT_EQ(COleDataSource::GetClipboardOwner(), source);

    COleDataObject reader;
    ASSERT_TRUE(reader.AttachClipboard());
    EXPECT_TRUE(reader.IsDataAvailable(static_cast<CLIPFORMAT>(object)));
    EXPECT_FALSE(reader.IsDataAvailable(CF_TEXT));
    EXPECT_EQ(reader.GetGlobalData(CF_TEXT), nullptr);
    HGLOBAL copy = reader.GetGlobalData(static_cast<CLIPFORMAT>(object));
    EXPECT_EQ(BytesOf(copy), kRecord + "!");
    EXPECT_EQ(GlobalFree(copy), nullptr); // the reader's own block
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(BytesOf(GetClipboardData(object)), kRecord + "!");
    // Reading through either interface leaves the source alive; only emptying the clipboard ends
    // it.
    EXPECT_EQ(s_deleted, 0);
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(s_deleted, 1);
    // The owner must be null again, or it would point to the deleted source.
    EXPECT_EQ(COleDataSource::GetClipboardOwner(), nullptr);
    // What the reader took stays with it.
    EXPECT_TRUE(reader.IsDataAvailable(static_cast<CLIPFORMAT>(object)));
}
