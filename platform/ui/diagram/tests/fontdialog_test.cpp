// The kit's font dialog: it opens under the caption its controller gives
// (asked even when a test script cancels it unseen), and the font comes
// back from what is chosen there.
#include "diagramtestutil.h"

#include <afx/cmodalscript.h>

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QFontDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace {

class CCaptionController : public CODController {
public:
    using CODController::CODController;
    CString m_strCaption;
    int m_nAsked = 0;
    CString FontDialogCaption() override
    {
        ++m_nAsked;
        return m_strCaption;
    }
};

class CCaptionViewport : public CODViewport {
public:
    CODController* CreateController() override { return new CCaptionController(this); }
};

// Answers the font dialog as a person would once it shows: its title noted,
// then the font chosen and OK, or Cancel. Polls at most 200 times (5 s);
// past that every dialog still open is cancelled, so the test never hangs.
class CFontDialogAnswer {
public:
    explicit CFontDialogAnswer(std::optional<QFont> choice) : m_choice(std::move(choice))
    {
        m_timer.setInterval(25);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    QString m_strTitle;
    QFont m_chosen;
    bool m_bSeen = false;

private:
    void Poll()
    {
        auto* pDialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        if (pDialog != nullptr && pDialog->isVisible()) {
            m_bSeen = true;
            m_strTitle = pDialog->windowTitle();
            m_timer.stop();
            if (!m_choice) {
                pDialog->reject();
                return;
            }
            pDialog->setCurrentFont(*m_choice);
            m_chosen = pDialog->currentFont();
            pDialog->accept();
            return;
        }
        if (++m_nPolls < 200)
            return;
        m_timer.stop();
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (auto* pOther = qobject_cast<QDialog*>(pWidget); pOther != nullptr && pOther->isVisible())
                pOther->reject();
    }

    std::optional<QFont> m_choice;
    QTimer m_timer;
    int m_nPolls = 0;
};

CODFont StartFont()
{
    CODFont font;
    font.m_pointSize = 9;
    font.m_height = -12;
    font.m_color = 0x123456;
    return font;
}

QFont Chosen(int nPointSize, bool bBold, bool bItalic, bool bUnderline)
{
    QFont font(QStringLiteral("DejaVu Sans"), nPointSize, bBold ? QFont::Bold : QFont::Normal, bItalic);
    font.setUnderline(bUnderline);
    return font;
}

struct FontDialogCase {
    const char* pszName;
    const char* pszCaption;
    std::optional<QFont> choice;
    BOOL bExpected;
    CODFont expected; // as the dialog's choice gives it (face set from it)
};

CODFont Expected(int nPointSize, int nWeight, bool bItalic, bool bUnderline, int nHeight)
{
    CODFont font = StartFont();
    font.m_pointSize = nPointSize;
    font.m_weight = nWeight;
    font.m_italic = bItalic;
    font.m_underline = bUnderline;
    font.m_height = nHeight;
    return font;
}

TEST(DiagramFontDialog, OpensUnderTheControllersCaptionAndGivesBackWhatIsChosen)
{
    const FontDialogCase cases[] = {
        {"cancelled under the caption", "Font of the Selected Labels", std::nullopt, FALSE, StartFont()},
        // Another size: the document's height is no longer the font's; the
        // colour stays.
        {"another size", "Label Font", Chosen(14, true, true, true), TRUE, Expected(14, 700, true, true, 0)},
        {"the same size keeps the height", "Label Font", Chosen(9, true, false, false), TRUE,
         Expected(9, 700, false, false, -12)},
    };
    for (const FontDialogCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        Window w(new CCaptionViewport);
        auto* pController = static_cast<CCaptionController*>(w.ctl());
        pController->m_strCaption = c.pszCaption;
        CODFont font = StartFont();
        CFontDialogAnswer answer(c.choice);
        EXPECT_EQ(pController->RunFontDialog(font), c.bExpected);
        ASSERT_TRUE(answer.m_bSeen);
        EXPECT_EQ(answer.m_strTitle.toStdString(), std::string(c.pszCaption));
        CODFont expected = c.expected;
        if (c.choice)
            expected.m_face = answer.m_chosen.family().toUtf8().constData();
        EXPECT_EQ(font, expected);
    }
}

TEST(DiagramFontDialog, WithoutACaptionItHasTheToolkitsOwnAndUnderATestScriptNoneOpens)
{
    Window w(new CCaptionViewport);
    auto* pController = static_cast<CCaptionController*>(w.ctl());
    CODFont font = StartFont();
    {
        CFontDialogAnswer answer(std::nullopt);
        EXPECT_FALSE(pController->RunFontDialog(font));
        ASSERT_TRUE(answer.m_bSeen);
        EXPECT_FALSE(answer.m_strTitle.isEmpty());
    }
    // The caption is still asked for (a program notes it), but no dialog
    // waits for a person: cancelled at once, the font untouched.
    pController->m_strCaption = "Label Font";
    pController->m_nAsked = 0;
    CModalScript script;
    EXPECT_FALSE(pController->RunFontDialog(font));
    EXPECT_EQ(pController->m_nAsked, 1);
    EXPECT_EQ(font, StartFont());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
