/*
 * Adds colours, alignment, a bitmap, a progress bar or a child control to the panes of a status
 * bar. The additions live in one Extra record per pane, which ExtraOf creates on demand and ties
 * to the pane's current label. SetPaneInfoEx stores the masked values and then calls Apply, which
 * rebuilds the label's look from the whole record. The progress methods act on the bar directly,
 * and an empty pointer in the record means that the pane has none.
 */
#include <toolkit/seccustomstatusbar.h>

#include <afx/cgdiobject.h>
#include <afx/cwnd.h>
#include <afx/wingdi.h>

#include "qtconv_p.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>

IMPLEMENT_DYNCREATE(SECCustomStatusBar, SECStatusBar)

struct SECCustomStatusBar::Extra {
    QPointer<QLabel> pane; // the pane the extras belong to
    UINT textAlign = DT_LEFT;
    COLORREF foreground = SEC_DEFAULT_COLOR;
    COLORREF background = SEC_DEFAULT_COLOR;
    // A QPixmap of its own, so the pane does not depend on the caller's bitmap object staying
    // alive.
    QPixmap bitmap;
    // This pointer and the next empty themselves when their widget is deleted, also when the pane
    // takes it along.
    QPointer<QLabel> picture;
    QPointer<QProgressBar> progress;
};

SECCustomStatusBar::SECCustomStatusBar() = default;

SECCustomStatusBar::~SECCustomStatusBar() = default;

// Null for an index without a pane; otherwise a record that matches the pane's present label. It
// can create or replace the record even when called from a const method.
SECCustomStatusBar::Extra* SECCustomStatusBar::ExtraOf(int nIndex) const
{
    QLabel* pane = GetPaneLabel(nIndex);
    if (!pane)
        return nullptr;
    if (m_extra.size() < static_cast<std::size_t>(GetCount()))
        m_extra.resize(static_cast<std::size_t>(GetCount()));
    std::unique_ptr<Extra>& extra = m_extra[static_cast<std::size_t>(nIndex)];
    // A different label means that the panes were rebuilt, so the old settings are dropped and not
    // carried over to an unrelated pane.
    if (!extra || extra->pane != pane) {
        extra = std::make_unique<Extra>();
        extra->pane = pane;
    }
    return extra.get();
}

BOOL SECCustomStatusBar::SetPaneInfoEx(int nIndex, const SECPaneInfoEx* pInfo)
{
    Extra* extra = ExtraOf(nIndex);
    if (!extra || !pInfo)
        return FALSE;
    const UINT mask = pInfo->m_nMask;
    if (mask & (SBP_ID | SBP_STYLE | SBP_WIDTH)) {
        UINT id = 0;
        UINT style = 0;
        int width = 0;
        // SetPaneInfo takes all three values at once, so the present ones are read first and those
        // outside the mask are written back unchanged.
        GetPaneInfo(nIndex, id, style, width);
        SetPaneInfo(nIndex, (mask & SBP_ID) ? pInfo->m_nID : id, (mask & SBP_STYLE) ? pInfo->m_nStyle : style,
                    (mask & SBP_WIDTH) ? pInfo->m_cxWidth : width);
    }
    if (mask & SBP_TEXT)
        SetPaneText(nIndex, pInfo->m_strText);
    if (mask & SBP_TEXT_ALIGN)
        extra->textAlign = pInfo->m_nTextAlign;
    if (mask & SBP_FOREGROUND)
        extra->foreground = pInfo->m_crTextForeground;
    if (mask & SBP_BACKGROUND)
        extra->background = pInfo->m_crTextBackground;
    if (mask & SBP_BITMAP) {
        const QPixmap* pixmap = pInfo->m_pBitmap ? pInfo->m_pBitmap->GetQPixmap() : nullptr;
        // The mask bit with a null bitmap removes the picture.
        extra->bitmap = pixmap ? *pixmap : QPixmap();
    }
    Apply(nIndex);
    return TRUE;
}

BOOL SECCustomStatusBar::GetPaneInfoEx(int nIndex, SECPaneInfoEx* pInfo) const
{
    const Extra* extra = ExtraOf(nIndex);
    if (!extra || !pInfo)
        return FALSE;
    pInfo->m_nMask = SBP_ALL;
    GetPaneInfo(nIndex, pInfo->m_nID, pInfo->m_nStyle, pInfo->m_cxWidth);
    pInfo->m_strText = GetPaneText(nIndex);
    pInfo->m_nTextAlign = extra->textAlign;
    pInfo->m_crTextForeground = extra->foreground;
    pInfo->m_crTextBackground = extra->background;
    // The stored picture is not handed out, so null here does not mean that the pane has none.
    pInfo->m_pBitmap = nullptr;
    return TRUE;
}

void SECCustomStatusBar::Apply(int nIndex)
{
    Extra* extra = ExtraOf(nIndex);
    QLabel* pane = extra ? extra->pane.data() : nullptr;
    if (!pane)
        return;
    // DT_LEFT is 0 and cannot be tested as a bit, so left is what remains; centre wins if both
    // other bits are set.
    const Qt::Alignment horizontal = (extra->textAlign & DT_CENTER)  ? Qt::AlignHCenter
                                     : (extra->textAlign & DT_RIGHT) ? Qt::AlignRight
                                                                     : Qt::AlignLeft;
    pane->setAlignment(horizontal | Qt::AlignVCenter);
    // Starts from the parent's palette, not the pane's own, so that a colour set back to the
    // default really disappears.
    QPalette palette = pane->parentWidget() ? pane->parentWidget()->palette() : pane->palette();
    if (extra->foreground != SEC_DEFAULT_COLOR)
        palette.setColor(QPalette::WindowText, afxui::QColorOf(extra->foreground));
    if (extra->background != SEC_DEFAULT_COLOR)
        palette.setColor(QPalette::Window, afxui::QColorOf(extra->background));
    pane->setPalette(palette);
    // A label does not paint its Window colour by itself; the fill is on only for a chosen
    // background.
    pane->setAutoFillBackground(extra->background != SEC_DEFAULT_COLOR);
    // The bitmap sits at the pane's left, the text after it.
    if (extra->bitmap.isNull()) {
        // Deleting also empties the QPointer, so a later bitmap makes a new label; with no picture
        // this does nothing.
        delete extra->picture.data();
        pane->setContentsMargins(0, 0, 0, 0);
    } else {
        if (!extra->picture)
            extra->picture = new QLabel(pane);
        extra->picture->setPixmap(extra->bitmap);
        extra->picture->setGeometry(2, 0, extra->bitmap.width(), std::max(pane->height(), extra->bitmap.height()));
        extra->picture->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        extra->picture->show();
        // A bitmap 16 wide covers 2 to 18, and the text starts at 20, two pixels after it.
        pane->setContentsMargins(extra->bitmap.width() + 4, 0, 0, 0);
        pane->setMinimumHeight(std::max(pane->minimumHeight(), extra->bitmap.height()));
    }
}

BOOL SECCustomStatusBar::EnablePaneProgressBar(int nIndex, long nMaxVal, BOOL bShowText, COLORREF crBar)
{
    Extra* extra = ExtraOf(nIndex);
    if (!extra || nMaxVal < 1)
        return FALSE;
    // A second call keeps the bar and only gives it a new range, value 0 and new text settings.
    if (!extra->progress) {
        extra->progress = new QProgressBar(extra->pane);
        auto* layout = extra->pane->layout() ? extra->pane->layout() : new QHBoxLayout(extra->pane);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(extra->progress);
    }
    QProgressBar* bar = extra->progress;
    // The bar counts in int, while long can be wider on some platforms, so the maximum is capped
    // before the cast.
    bar->setRange(0, static_cast<int>(std::min<long>(nMaxVal, 0x7FFFFFFF)));
    bar->setValue(0);
    bar->setTextVisible(bShowText != FALSE);
    bar->setFormat(QStringLiteral("%p%"));
    // The default colour leaves the palette alone, so a bar that is reused keeps an earlier
    // colour.
    if (crBar != SEC_DEFAULT_COLOR) {
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Highlight, afxui::QColorOf(crBar));
        bar->setPalette(palette);
    }
    bar->show();
    return TRUE;
}

BOOL SECCustomStatusBar::SetPaneProgress(int nIndex, long nCurrentVal)
{
    Extra* extra = ExtraOf(nIndex);
    if (!extra || !extra->progress)
        return FALSE;
    QProgressBar* bar = extra->progress;
    // With a maximum of 200, 250 becomes 200 and -5 becomes 0; a value of 50 shows as 25%.
    bar->setValue(static_cast<int>(std::clamp<long>(nCurrentVal, 0, bar->maximum())));
    return TRUE;
}

long SECCustomStatusBar::GetPaneProgress(int nIndex) const
{
    const Extra* extra = ExtraOf(nIndex);
    // A QProgressBar that was reset reports a value below its minimum; callers get 0 for that, as
    // they do for a pane without a bar.
    return extra && extra->progress ? std::max(0, extra->progress->value()) : 0;
}

BOOL SECCustomStatusBar::ResetPaneProgress(int nIndex)
{
    return SetPaneProgress(nIndex, 0);
}

BOOL SECCustomStatusBar::DisablePaneProgressBar(int nIndex)
{
    Extra* extra = ExtraOf(nIndex);
    if (!extra || !extra->progress)
        return FALSE;
    // The bar leaves the layout as it is deleted, but the layout stays on the pane and is used
    // again by the next enable.
    delete extra->progress.data();
    return TRUE;
}

BOOL SECCustomStatusBar::IsPaneProgressBarEnabled(int nIndex) const
{
    const Extra* extra = ExtraOf(nIndex);
    return extra && extra->progress ? TRUE : FALSE;
}

BOOL SECCustomStatusBar::SetPaneControl(int nIndex, CWnd* pControl)
{
    QLabel* pane = GetPaneLabel(nIndex);
    QWidget* control = pControl ? pControl->GetWidget() : nullptr;
    if (!pane || !control)
        return FALSE;
    auto* layout = pane->layout() ? pane->layout() : new QHBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the control a child of the pane, which then owns its widget. It goes beside
    // whatever the layout already holds, such as a progress bar.
    layout->addWidget(control);
    control->show();
    return TRUE;
}
