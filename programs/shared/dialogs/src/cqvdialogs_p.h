// The application base's splash, about box and help over one generation of
// the common dialogs: TSplash and THelp are that generation's QvSplash and
// QvHelp, alike in both.
#pragma once

#include <suiteapp/csuitedialogs.h>

#include <afx/cstring.h>
#include <afx/cwnd.h>

#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <memory>

namespace suite::dialogs {

// The height of the splash picture's dark bands, top and bottom, where the
// about box writes the program's name and its version.
constexpr int kAboutBand = 40;

// The about box's texts over the splash picture: the name in the top band,
// the version in the bottom one, the window titled after the program.
inline void AddAboutTexts(QWidget* pWidget, const CString& strName, const CString& strVersion)
{
    pWidget->setWindowTitle(QStringLiteral("About ") + QString::fromUtf8(strName.GetString()));
    const auto addLabel = [pWidget](const char* pszName, const CString& strText, int nTop, int nPointSize, bool bBold) {
        auto* pLabel = new QLabel(QString::fromUtf8(strText.GetString()), pWidget);
        pLabel->setObjectName(QString::fromLatin1(pszName));
        QFont font = pLabel->font();
        font.setPointSize(nPointSize);
        font.setBold(bBold);
        pLabel->setFont(font);
        pLabel->setStyleSheet("color: white; background: transparent;");
        pLabel->setAlignment(Qt::AlignCenter);
        pLabel->setGeometry(0, nTop, pWidget->width(), kAboutBand);
        pLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        pLabel->show();
    };
    addLabel("aboutName", strName, 0, 16, true);
    addLabel("aboutVersion", strVersion, pWidget->height() - kAboutBand, 11, false);
}

template <class THelp> class CQvHelpOf : public CSuiteHelp {
public:
    CQvHelpOf(const CString& strHelpSet, const CString& strHelpFolder)
        : m_help(strHelpSet.GetString(), strHelpFolder.GetString())
    {}
    void ShowHelp() override { m_help.ShowHelp(); }
    void ShowDocumentation() override { m_help.ShowDocumentation(); }
    void AuthorHelp() override { m_help.AuthorHelp(); }
    void AuthorHelpProperty() override { m_help.AuthorHelpProperty(); }
    void SetActiveWindow(HWND hWnd) override { m_help.SetActiveWindow(hWnd); }

private:
    THelp m_help;
};

template <class TSplash, class THelp> class CQvDialogs : public CSuiteDialogs {
public:
    void ShowSplash() override
    {
        TSplash::EnableSplashScreen(TRUE, FALSE);
        TSplash::ShowSplashScreen(nullptr);
    }
    void ShowAbout(const CString& strName, const CString& strVersion) override
    {
        // A start-up splash still up gives way to it.
        if (TSplash::c_pSplashWnd != nullptr && !TSplash::c_bIsAbout)
            TSplash::CloseSplashScreen();
        if (TSplash::c_pSplashWnd != nullptr)
            return;
        TSplash::EnableSplashScreen(TRUE, TRUE);
        TSplash::ShowSplashScreen(nullptr);
        if (TSplash::c_pSplashWnd != nullptr)
            if (QWidget* pWidget = TSplash::c_pSplashWnd->GetWidget())
                AddAboutTexts(pWidget, strName, strVersion);
    }
    void CloseSplash() override { TSplash::CloseSplashScreen(); }
    bool SplashTakesMessage(MSG* pMsg) override { return TSplash::PreTranslateAppMessage(pMsg) != FALSE; }
    std::unique_ptr<CSuiteHelp> MakeHelp(const CString& strHelpSet, const CString& strHelpFolder) override
    {
        return std::make_unique<CQvHelpOf<THelp>>(strHelpSet, strHelpFolder);
    }
};

} // namespace suite::dialogs
