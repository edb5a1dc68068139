// The example program opens the settings dialog from its template; run
// offscreen, it grabs the dialog as a PNG. Every control of the template must
// be inside the picture and drawn (not just background).
#include "uitestutil.h"

#include "rcparser.h"
#include "resformat.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

// Control ids of dialog IDD_SETTINGS in the test script.
std::set<int> TemplateControlIds()
{
    // The ids come from the script, not from the example's listing, so a control the example
    // failed to create is still expected.
    rc::ResourceImage image;
    rc::RcParser parser(image);
    parser.ParseFile(UI_TEST_SOURCE_DIR "/uitest.rc");
    const rc::ResourceItem* item = image.Find(rc::kTypeDialog, IDD_SETTINGS);
    std::set<int> ids;
    // A missing dialog gives an empty set, which the caller's count check reports.
    if (!item)
        return ids;
    const std::uint8_t* p = item->data.data();
    // The fixed fields add up to 33 bytes. Three strings follow, each a 16-bit byte length and
    // then its bytes, so a length of 10 moves the offset on by 12.
    std::size_t at = 2 + 2 + 4 + 4 + 4 + 8 + 4 + 2 + 2 + 1; // up to the font face
    for (int i = 0; i < 3; ++i)
        at += 2 + rc::ReadLE16(p + at);
    const std::uint16_t count = rc::ReadLE16(p + at);
    at += 2;
    for (std::uint16_t i = 0; i < count; ++i) {
        // The id is the first field of a 24-byte fixed part, followed by two more such strings.
        // The cast turns 0xFFFFFFFF into -1, and the set keeps repeated ids once.
        ids.insert(static_cast<int>(rc::ReadLE32(p + at)));
        at += 24;
        for (int s = 0; s < 2; ++s)
            at += 2 + rc::ReadLE16(p + at);
    }
    return ids;
}

TEST(Example, DialogFromTemplateShowsEveryControl)
{
    const QString program = QString::fromLocal8Bit(qgetenv("SUITE_UI_EXAMPLE"));
    ASSERT_FALSE(program.isEmpty()) << "SUITE_UI_EXAMPLE names the example program";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath("settings.png");
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This Qt platform plugin draws into memory, so the example needs no display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(program, {"--grab", png});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();

    QImage image(png);
    ASSERT_FALSE(image.isNull());
    // Sampled near the top right corner, which has to be free of controls for the comparison below
    // to mean anything.
    const QColor background = image.pixelColor(image.width() - 2, 2);

    std::ifstream listing((png + ".txt").toStdString());
    ASSERT_TRUE(listing.good());
    std::map<int, QRect> rects;
    std::string line;
    while (std::getline(listing, line)) {
        std::istringstream in(line);
        int id = 0, l = 0, t = 0, r = 0, b = 0;
        in >> id >> l >> t >> r >> b;
        // The listing's right and bottom are exclusive but this QRect constructor takes inclusive
        // corners: 10 to 60 becomes 10 to 59, width 50. Id -1 is shared by labels, so it cannot be
        // a key.
        if (id != -1)
            rects[id] = QRect(QPoint(l, t), QPoint(r - 1, b - 1));
    }
    const std::set<int> ids = TemplateControlIds();
    // Distinct ids, so the unnamed labels together count as one.
    ASSERT_EQ(ids.size(), 21u);
    for (int id : ids) {
        if (id == -1)
            continue; // the unnamed labels
        ASSERT_TRUE(rects.contains(id)) << "control " << id << " was not created";
        const QRect r = rects[id];
        EXPECT_TRUE(image.rect().contains(r)) << "control " << id << " lies outside the dialog";
        EXPECT_GT(r.width(), 4) << id;
        EXPECT_GT(r.height(), 4) << id;
        int drawn = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                drawn += image.pixelColor(x, y) != background;
        // The threshold keeps a few stray pixels from passing for a drawn control.
        EXPECT_GT(drawn, 10) << "control " << id << " shows nothing";
    }
}

} // namespace
