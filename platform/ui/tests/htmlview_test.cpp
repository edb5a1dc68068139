// The HTML view: local pages load with their title and text, links between
// local pages are followed, and every address that is not a file is refused.
#include "uitestutil.h"

#include <afx/chtmlview.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// This recorder turns the view's notifications into data the test can count. Entries are appended
// in order, so a size of 1 shows both that the call came and that no second one did.
class CRecordingHtmlView : public CHtmlView {
public:
    std::vector<std::string> completed;
    std::vector<std::pair<std::string, DWORD>> errors;
    // Works once: the next OnBeforeNavigate2 copies it to pbCancel and resets it, so one
    // navigation is cancelled and those after it go ahead.
    bool cancelNext = false;

    void OnDocumentComplete(LPCTSTR lpszURL) override { completed.emplace_back(lpszURL); }
    void OnNavigateError(LPCTSTR lpszURL, LPCTSTR, DWORD dwError, BOOL*) override
    {
        errors.emplace_back(lpszURL, dwError);
    }
    void OnBeforeNavigate2(LPCTSTR, DWORD, LPCTSTR, LPCTSTR, BOOL* pbCancel) override
    {
        *pbCancel = cancelNext;
        cancelNext = false;
    }
};

// A failed ASSERT_TRUE returns from this function alone, which is why it must be void; the calling
// test carries on. The QFile destructor closes the file, so the text is on disk before the view
// opens it.
void Write(const QString& path, const char* text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(HtmlView, LocalPagesLoadAndLinksFollowAndOtherAddressesAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = dir.filePath("page.html");
    Write(page, "<html><head><title>First page</title></head><body><p>Hello <b>pages</b></p>"
                "<img src=\"http://127.0.0.1:9/remote.png\"><a href=\"other.html\">next</a></body></html>");
    Write(dir.filePath("other.html"), "<html><head><title>Second</title></head><body>Other text</body></html>");

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    auto* view = new CRecordingHtmlView;
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1, nullptr));
    QTextBrowser* browser = view->GetBrowser();
    ASSERT_NE(browser, nullptr);

    // Navigate2 is given a plain path, yet the view is expected to report the file URL that Qt
    // builds from it.
    const std::string pageUrl = QUrl::fromLocalFile(page).toString().toStdString();
    view->Navigate2(page.toUtf8().constData()); // a local path
    // No events are pumped first, so the completion has to arrive before Navigate2 returns. The
    // assertion also guards the index below.
    ASSERT_EQ(view->completed.size(), 1u);
    EXPECT_EQ(view->completed[0], pageUrl);
    EXPECT_EQ(std::string(view->GetLocationURL()), pageUrl);
    EXPECT_EQ(view->GetLocationName(), CString("First page"));
    EXPECT_TRUE(browser->toPlainText().contains("Hello pages"));

    // A link between local pages is followed through Navigate2.
    emit browser->anchorClicked(QUrl("other.html"));
    // The emitted address is relative, so it must be resolved against page.html. The count is
    // never cleared: 1 from the first load plus 1 from the link.
    ASSERT_EQ(view->completed.size(), 2u);
    EXPECT_EQ(view->GetLocationName(), CString("Second"));
    EXPECT_TRUE(browser->toPlainText().contains("Other text"));
    view->Navigate(pageUrl.c_str()); // a file address
    EXPECT_EQ(view->GetLocationName(), CString("First page"));

    struct Refused {
        const char* address;
        DWORD error;
    };
    const Refused refused[] = {
        {"http://127.0.0.1:9/page.html", static_cast<DWORD>(INET_E_INVALID_URL)},
        {"https://127.0.0.1/", static_cast<DWORD>(INET_E_INVALID_URL)},
        {"ftp://127.0.0.1/file", static_cast<DWORD>(INET_E_INVALID_URL)},
        {"", static_cast<DWORD>(INET_E_INVALID_URL)},
    };
    for (const Refused& r : refused) {
        // Cleared for each address, so the count of 1 belongs to this refusal alone.
        view->errors.clear();
        view->Navigate2(r.address);
        ASSERT_EQ(view->errors.size(), 1u) << r.address;
        EXPECT_EQ(view->errors[0].second, r.error) << r.address;
        EXPECT_EQ(std::string(view->GetLocationURL()), pageUrl) << "the page stays";
    }
    // The link route must refuse a network address just as a direct call does.
    emit browser->anchorClicked(QUrl("http://127.0.0.1:9/elsewhere"));
    EXPECT_EQ(std::string(view->GetLocationURL()), pageUrl);

    // Drops whatever the link above recorded. An absent local file has its own error code,
    // distinct from that of a refused address.
    view->errors.clear();
    view->Navigate2(dir.filePath("missing.html").toUtf8().constData());
    ASSERT_EQ(view->errors.size(), 1u);
    EXPECT_EQ(view->errors[0].second, static_cast<DWORD>(INET_E_RESOURCE_NOT_FOUND));

    // other.html has already loaded once, so only the cancel can keep page.html in place here.
    view->cancelNext = true;
    view->Navigate2(dir.filePath("other.html").toUtf8().constData());
    EXPECT_EQ(std::string(view->GetLocationURL()), pageUrl) << "a cancelled navigation keeps the page";
    view->DestroyWindow();
}

} // namespace
