#include <afx/cprogressctrl.h>

#include "cwnd_p.h"

#include <QProgressBar>
#include <QSlider>

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

namespace {

QProgressBar* ProgressBarOf(const CWnd* w)
{
    return qobject_cast<QProgressBar*>(w->GetWidget());
}

QSlider* Slider(const CWnd* w)
{
    return qobject_cast<QSlider*>(w->GetWidget());
}

constexpr const char* kStep = "afxStep";

} // namespace

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(PROGRESS_CLASS, "", dwStyle, rect, pParentWnd, nID);
}

void CProgressCtrl::SetRange32(int nLower, int nUpper)
{
    if (QProgressBar* b = ProgressBarOf(this))
        b->setRange(nLower, std::max(nLower, nUpper));
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    QProgressBar* b = ProgressBarOf(this);
    nLower = b ? b->minimum() : 0;
    nUpper = b ? b->maximum() : 0;
}

int CProgressCtrl::GetPos() const
{
    QProgressBar* b = ProgressBarOf(this);
    return b ? std::max(b->value(), b->minimum()) : 0;
}

int CProgressCtrl::SetPos(int nPos)
{
    QProgressBar* b = ProgressBarOf(this);
    if (!b)
        return 0;
    const int old = GetPos();
    b->setValue(std::clamp(nPos, b->minimum(), b->maximum()));
    return old;
}

int CProgressCtrl::OffsetPos(int nPos)
{
    return SetPos(GetPos() + nPos);
}

int CProgressCtrl::SetStep(int nStep)
{
    QWidget* w = GetWidget();
    if (!w)
        return 0;
    const QVariant old = w->property(kStep);
    w->setProperty(kStep, nStep);
    return old.isValid() ? old.toInt() : 10;
}

int CProgressCtrl::StepIt()
{
    QProgressBar* b = ProgressBarOf(this);
    if (!b)
        return 0;
    const QVariant step = b->property(kStep);
    const int old = GetPos();
    int next = old + (step.isValid() ? step.toInt() : 10);
    if (next > b->maximum())
        next = b->minimum() + (next - b->maximum());
    b->setValue(next);
    return old;
}

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(TRACKBAR_CLASS, "", dwStyle, rect, pParentWnd, nID);
}

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL)
{
    if (QSlider* s = Slider(this)) {
        const QSignalBlocker block(s);
        s->setRange(nMin, nMax);
    }
}

void CSliderCtrl::GetRange(int& nMin, int& nMax) const
{
    nMin = GetRangeMin();
    nMax = GetRangeMax();
}

int CSliderCtrl::GetRangeMin() const
{
    QSlider* s = Slider(this);
    return s ? s->minimum() : 0;
}

int CSliderCtrl::GetRangeMax() const
{
    QSlider* s = Slider(this);
    return s ? s->maximum() : 0;
}

int CSliderCtrl::GetPos() const
{
    QSlider* s = Slider(this);
    return s ? s->value() : 0;
}

void CSliderCtrl::SetPos(int nPos)
{
    if (QSlider* s = Slider(this)) {
        const QSignalBlocker block(s);
        s->setValue(nPos);
    }
}

void CSliderCtrl::SetTicFreq(int nFreq)
{
    if (QSlider* s = Slider(this))
        s->setTickInterval(nFreq);
}

int CSliderCtrl::SetPageSize(int nSize)
{
    QSlider* s = Slider(this);
    if (!s)
        return 0;
    const int old = s->pageStep();
    s->setPageStep(nSize);
    return old;
}

int CSliderCtrl::SetLineSize(int nSize)
{
    QSlider* s = Slider(this);
    if (!s)
        return 0;
    const int old = s->singleStep();
    s->setSingleStep(nSize);
    return old;
}
