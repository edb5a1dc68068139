/*
 * Draws a push button with a colour swatch on it and, when clicked, opens a popup grid of fixed
 * colours below it. Choosing a cell closes the popup, stores the colour and sends the parent a
 * WM_COMMAND with SWBN_COLORCHOSEN. No member records whether the popup is open: it is looked up
 * by object name among the direct children of the button's widget, so opening, closing and testing
 * all depend on that name.
 */
#include <toolkit/secwellbutton.h>

#include <afx/cdc.h>
#include <afx/crect.h>
#include <afx/wingdi.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <QColor>
#include <QGridLayout>
#include <QPalette>
#include <QString>
#include <QToolButton>
#include <QWidget>

namespace {

// The well's colours: the usual 40 of a colour picker.
constexpr COLORREF kWellColors[SECWellButton::kWellColorCount] = {
    RGB(0, 0, 0),       RGB(153, 51, 0),    RGB(51, 51, 0),     RGB(0, 51, 0),      RGB(0, 51, 102),
    RGB(0, 0, 128),     RGB(51, 51, 153),   RGB(51, 51, 51),    RGB(128, 0, 0),     RGB(255, 102, 0),
    RGB(128, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 128),   RGB(0, 0, 255),     RGB(102, 102, 153),
    RGB(128, 128, 128), RGB(255, 0, 0),     RGB(255, 153, 0),   RGB(153, 204, 0),   RGB(51, 153, 102),
    RGB(51, 204, 204),  RGB(51, 102, 255),  RGB(128, 0, 128),   RGB(153, 153, 153), RGB(255, 0, 255),
    RGB(255, 204, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(0, 204, 255),
    RGB(153, 51, 102),  RGB(192, 192, 192), RGB(255, 153, 204), RGB(255, 204, 153), RGB(255, 255, 153),
    RGB(204, 255, 204), RGB(204, 255, 255), RGB(153, 204, 255), RGB(204, 153, 255), RGB(255, 255, 255),
};

// The object name of the open well.
const char* const kWellName = "colorWell";

QColor ToQColor(COLORREF clr)
{
    return QColor(GetRValue(clr), GetGValue(clr), GetBValue(clr));
}

} // namespace

IMPLEMENT_DYNAMIC(SECWellButton, CButton)

BEGIN_MESSAGE_MAP(SECWellButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

SECWellButton::SECWellButton() = default;

SECWellButton::~SECWellButton() = default;

BOOL SECWellButton::Attach(UINT nID, CWnd* pParent, COLORREF clr)
{
    // Set before subclassing, so the colour is in place for the first paint; it stays set when
    // subclassing fails.
    m_clr = clr;
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    // The type bits hold one value rather than separate flags, so they are cleared as a group
    // before BS_OWNERDRAW goes in; the other style bits are kept.
    if ((GetButtonStyle() & BS_TYPEMASK) != BS_OWNERDRAW) {
        SetButtonStyle((GetButtonStyle() & ~static_cast<UINT>(BS_TYPEMASK)) | BS_OWNERDRAW);
        // The painter of an owner-drawn face is hooked when the button is
        // subclassed: hooked again now that the button is one.
        CButton::PreSubclassWindow();
    }
    return TRUE;
}

void SECWellButton::SetColor(COLORREF clr)
{
    m_clr = clr;
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

COLORREF SECWellButton::GetWellColor(int nIndex)
{
    // An index out of range gives black, which is also the colour at index 0, so the result alone
    // does not tell the two apart.
    return nIndex >= 0 && nIndex < kWellColorCount ? kWellColors[nIndex] : RGB(0, 0, 0);
}

void SECWellButton::OnClicked()
{
    if (!IsWellOpen())
        OpenColorWell();
}

QWidget* SECWellButton::GetWellWidget() const
{
    // The well is a popup child of the button's window: it goes with the
    // button, and when the user closes it, it is gone.
    QWidget* pButton = GetWidget();
    return pButton != nullptr ? pButton->findChild<QWidget*>(kWellName, Qt::FindDirectChildrenOnly) : nullptr;
}

BOOL SECWellButton::IsWellOpen() const
{
    return GetWellWidget() != nullptr;
}

BOOL SECWellButton::OpenColorWell()
{
    QWidget* pButton = GetWidget();
    if (pButton == nullptr || IsWellOpen())
        return FALSE;
    auto* pWell = new QWidget(pButton, Qt::Popup);
    // A popup closed by the user has to be deleted, not just hidden: a hidden one would still be
    // found by its name, and IsWellOpen() would block the next opening.
    pWell->setAttribute(Qt::WA_DeleteOnClose);
    pWell->setObjectName(kWellName);
    auto* pGrid = new QGridLayout(pWell);
    pGrid->setContentsMargins(3, 3, 3, 3);
    pGrid->setSpacing(2);
    for (int i = 0; i < kWellColorCount; ++i) {
        auto* pCell = new QToolButton(pWell);
        pCell->setObjectName(QString("wellColor%1").arg(i));
        pCell->setFixedSize(16, 16);
        pCell->setAutoRaise(false);
        QPalette palette = pCell->palette();
        palette.setColor(QPalette::Button, ToQColor(kWellColors[i]));
        pCell->setPalette(palette);
        pCell->setAutoFillBackground(true);
        pCell->setStyleSheet(
            QString("background-color: %1; border: 1px solid gray;").arg(ToQColor(kWellColors[i]).name()));
        // The popup is the connection's context, so the connection ends with it. The index is
        // captured by value, which gives each cell its own.
        QObject::connect(pCell, &QToolButton::clicked, pWell, [this, i] { ChooseWellColor(i); });
        // Cells fill row by row; with 8 columns, for instance, index 10 would land in row 1,
        // column 2.
        pGrid->addWidget(pCell, i / kWellColumns, i % kWellColumns);
    }
    pWell->adjustSize();
    // A popup is a top-level window, so it is placed in screen coordinates: its top left corner
    // meets the button's bottom left one.
    pWell->move(pButton->mapToGlobal(QPoint(0, pButton->height())));
    pWell->show();
    return TRUE;
}

void SECWellButton::CloseWell()
{
    // Closed from one of its own cells' clicks too: it goes once that click
    // is over, and from now on it is no longer the button's well.
    if (QWidget* pWell = GetWellWidget()) {
        pWell->setObjectName(QString());
        // Hiding does not count as closing, so WA_DeleteOnClose does not act here and the deletion
        // is asked for separately.
        pWell->hide();
        pWell->deleteLater();
    }
}

void SECWellButton::ChooseWellColor(int nIndex)
{
    // Without an open well nothing is chosen: the colour stays and the parent is not told.
    if (!IsWellOpen() || nIndex < 0 || nIndex >= kWellColorCount)
        return;
    CloseWell();
    SetColor(kWellColors[nIndex]);
    // Sent last, so a handler that asks the button for its colour gets the new one and finds the
    // well closed. The low word carries the control id, the high word the notification code.
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), SWBN_COLORCHOSEN),
                             reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void SECWellButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rect(lpDrawItemStruct->rcItem);
    const UINT nPushed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0 ? DFCS_PUSHED : 0;
    pDC->DrawFrameControl(&rect, DFC_BUTTON, DFCS_BUTTONPUSH | nPushed);
    CRect swatch = rect;
    // Leaves the button's edge visible around the swatch: a face of 40 by 20 gets a swatch of 32
    // by 12.
    swatch.DeflateRect(4, 4);
    const bool bDisabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
    // The grey is only painted; m_clr keeps its value and shows again once the button is enabled.
    pDC->FillSolidRect(&swatch, bDisabled ? RGB(192, 192, 192) : m_clr);
    pDC->Draw3dRect(&swatch, RGB(128, 128, 128), RGB(128, 128, 128));
}
