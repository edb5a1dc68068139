/*
 * Implements an up-down control with a QSpinBox subclass that also remembers its buddy and the
 * last accepted position. A change by the user first asks the parent through UDN_DELTAPOS; if
 * accepted, it updates the buddy text and then sends a scroll message. Changes made by code block
 * Qt signals and skip both the question and the message. Code that changes the value must also
 * refresh the last position, or the next delta would be wrong.
 */
#include <afx/cspinbuttonctrl.h>

#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <QPointer>
#include <QSpinBox>

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

namespace {

// Only the arrows of a spin box show: the position lives in the buddy.
class UpDown : public QSpinBox {
public:
    explicit UpDown(QWidget* parent) : QSpinBox(parent)
    {
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        setRange(0, 100);
    }
    // Not owned; reads as null once the buddy widget is destroyed.
    QPointer<QWidget> buddy;
    // Last accepted position, from which the delta is worked out and to which a refused change
    // returns.
    int last = 0;
};

UpDown* Spin(const CWnd* w)
{
    return dynamic_cast<UpDown*>(w->GetWidget());
}

void WriteBuddy(UpDown* spin)
{
    if (spin->buddy && (afxui::StyleOf(spin) & UDS_SETBUDDYINT))
        afxui::SetTextOf(spin->buddy, CString(std::to_string(spin->value()).c_str()));
}

} // namespace

QWidget* CSpinButtonCtrl::CreateWidget(DWORD dwStyle, QWidget* parent)
{
    auto* spin = new UpDown(parent);
    spin->setWrapping(dwStyle & UDS_WRAP);
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [spin](int value) {
        // Qt reports after the change, so the old position comes from last: going from 5 to 6
        // sends iPos 5 and iDelta 1.
        NMUPDOWN nm{};
        nm.iPos = spin->last;
        nm.iDelta = value - spin->last;
        if (afxui::NotifyParent(spin, nm.hdr, UDN_DELTAPOS) != 0) {
            // The parent refused the change.
            const QSignalBlocker block(spin);
            spin->setValue(spin->last);
            return;
        }
        // Recorded before the buddy and the parent hear of it, so a handler that calls SetPos
        // starts from consistent state and its own value is not overwritten afterwards.
        spin->last = value;
        WriteBuddy(spin);
        const HWND target = afxui::NotifyTarget(spin);
        ::SendMessage(target, (afxui::StyleOf(spin) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                      MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(value)),
                      reinterpret_cast<LPARAM>(afxui::RegisterWidget(spin)));
    });
    return spin;
}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(UPDOWN_CLASS, "", dwStyle, rect, pParentWnd, nID);
}

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper)
{
    if (UpDown* s = Spin(this)) {
        const QSignalBlocker block(s);
        // Qt needs ascending bounds. Narrowing them can clamp the value, so last is read back
        // below.
        s->setRange(std::min(nLower, nUpper), std::max(nLower, nUpper));
        s->last = s->value();
    }
}

DWORD CSpinButtonCtrl::GetRange() const
{
    int lo = 0;
    int hi = 0;
    GetRange32(lo, hi);
    // The upper bound goes in the low word and the lower in the high word: 0 to 100 gives
    // 0x00000064.
    return static_cast<DWORD>(MAKELONG(hi, lo));
}

void CSpinButtonCtrl::GetRange32(int& nLower, int& nUpper) const
{
    UpDown* s = Spin(this);
    nLower = s ? s->minimum() : 0;
    nUpper = s ? s->maximum() : 0;
}

int CSpinButtonCtrl::GetPos() const
{
    UpDown* s = Spin(this);
    return s ? s->value() : 0;
}

int CSpinButtonCtrl::SetPos(int nPos)
{
    UpDown* s = Spin(this);
    if (!s)
        return 0;
    const int old = s->value();
    const QSignalBlocker block(s);
    s->setValue(nPos);
    // Read back rather than copied from nPos, since Qt clamps to the range.
    s->last = s->value();
    WriteBuddy(s);
    return old;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    UpDown* s = Spin(this);
    if (!s)
        return nullptr;
    CWnd* old = s->buddy ? CWnd::FromWidget(s->buddy) : nullptr;
    s->buddy = pWndBuddy ? pWndBuddy->GetWidget() : nullptr;
    // A new buddy shows the current position at once if UDS_SETBUDDYINT is set.
    WriteBuddy(s);
    return old;
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    UpDown* s = Spin(this);
    return s && s->buddy ? CWnd::FromWidget(s->buddy) : nullptr;
}

BOOL CSpinButtonCtrl::SetAccel(int nAccel, UDACCEL* pAccel)
{
    UpDown* s = Spin(this);
    if (!s || nAccel <= 0 || !pAccel)
        return FALSE;
    // Takes the increment of the first entry as the step for all changes.
    s->setSingleStep(static_cast<int>(pAccel[0].nInc));
    return TRUE;
}

int CSpinButtonCtrl::SetBase(int nBase)
{
    UpDown* s = Spin(this);
    if (!s)
        return 0;
    const int old = s->displayIntegerBase();
    s->setDisplayIntegerBase(nBase == 16 ? 16 : 10);
    return old;
}
