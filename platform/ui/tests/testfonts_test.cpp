// The fonts every test sees: whatever else the machine has installed, the
// families that the programs and resource scripts name come out as the
// DejaVu faces of the tests' own font configuration, so that a text
// measures and paints the same on every machine.
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(TestFonts, EveryFamilyTheProgramsNameIsADejaVuFace)
{
    struct Case {
        const char* pszAsked;
        QFont::StyleHint hint;
        const char* pszShown;
    };
    const Case cases[] = {
        {"MS Shell Dlg", QFont::AnyStyle, "DejaVu Sans"},
        {"MS Sans Serif", QFont::AnyStyle, "DejaVu Sans"},
        {"Arial", QFont::AnyStyle, "DejaVu Sans"},
        {"Helvetica", QFont::AnyStyle, "DejaVu Sans"},
        {"System", QFont::AnyStyle, "DejaVu Sans"},
        {"Sans Serif", QFont::AnyStyle, "DejaVu Sans"},
        {"Times New Roman", QFont::AnyStyle, "DejaVu Serif"},
        {"Courier New", QFont::AnyStyle, "DejaVu Sans Mono"},
        {"Monospace", QFont::TypeWriter, "DejaVu Sans Mono"},
    };
    for (const Case& c : cases) {
        QFont font(QString::fromLatin1(c.pszAsked));
        font.setStyleHint(c.hint);
        font.setPixelSize(13);
        EXPECT_EQ(QFontInfo(font).family().toStdString(), c.pszShown) << c.pszAsked;
    }
}

TEST(TestFonts, NoOtherFamilyIsInstalledForTheTests)
{
    // Qt lists the generic names beside the installed families.
    const QStringList generic = {QStringLiteral("Sans Serif"), QStringLiteral("Serif"), QStringLiteral("Monospace")};
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    for (const QString& family : families)
        EXPECT_TRUE(family.startsWith(QStringLiteral("DejaVu ")) || generic.contains(family)) << family.toStdString();
}

} // namespace
