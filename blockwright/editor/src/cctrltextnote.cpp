/*
 * Draws and edits a note on the canvas: a caption line, a text body below it and an optional
 * shadow. The text lives in one of two places. While no edit window exists it is in m_pendingText
 * and Paint draws it; from BeginEdit to EndEdit it is in the edit window, which shows itself.
 * GetText and SetText pick the right place by testing the edit's handle, so other code should go
 * through them. Sizes come from m_layout, and ApplyShape carries a change there over to the
 * windows.
 */
#include <blockwright/cctrltextnote.h>

#include "ctrlpaint_p.h"

#include <blockwright/aemessages.h>
#include <blockwright/ccanvasedit.h>
#include <blockwright/cobjvalue.h>

#include <afx/cdc.h>
#include <afx/cedit.h>
#include <afx/winmsg.h>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace blockwright {

namespace {

constexpr const char* NOTE_CLASS = "Graphical_TextNoteCtrl";

} // namespace

IMPLEMENT_DYNAMIC(CCtrlTextNote, CGraphicalCtrl)

BEGIN_MESSAGE_MAP(CCtrlTextNote, CGraphicalCtrl)
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_EN_CHANGE(CCtrlTextNote::EDIT_ID, OnEditChange)
    ON_EN_SETFOCUS(CCtrlTextNote::EDIT_ID, OnEditSetFocus)
    ON_EN_KILLFOCUS(CCtrlTextNote::EDIT_ID, OnEditKillFocus)
    ON_MESSAGE(WM_AE_EDITKEYDOWN, OnEditKey)
END_MESSAGE_MAP()

CCtrlTextNote::CCtrlTextNote(const CString& strCaption, const CString& strId, int nLeft, int nTop, int nRight,
                             int nBottom)
    : CGraphicalCtrl(strId),
      m_strCaption(strCaption),
      m_pEdit(std::make_unique<CCanvasEdit>())
{
    m_nKind = KIND_NOTE;
    m_bMovable = true;
    m_ptOrigin = POINT{nLeft, nTop};
    // The size is derived from the edges: left 10 and right 110 give a width of 100.
    m_layout.note = SIZE{nRight - nLeft, nBottom - nTop};
    RegisterCtrlClass(NOTE_CLASS, true);
}

CCtrlTextNote::~CCtrlTextNote()
{
    // Both windows are closed in this body because m_pEdit is still alive here; members are
    // released only after it has run.
    if (IsCreated())
        DestroyWindow();
    CloseEdit(m_pEdit.get());
}

void CCtrlTextNote::BindNote(CObjSticky* pNote)
{
    SetObject(pNote);
    if (pNote == nullptr)
        return;
    const RECT rect = pNote->GetRect();
    m_ptOrigin = POINT{rect.left, rect.top};
    // A rectangle without area still moves the origin but keeps the present size. For example,
    // left 10 and right 10 give width 0, so SetNoteSize is skipped.
    if (RectWidth(rect) > 0 && RectHeight(rect) > 0)
        SetNoteSize(RectWidth(rect), RectHeight(rect));
    SetText(pNote->GetContent());
}

CString CCtrlTextNote::GetText() const
{
    if (m_pEdit->GetSafeHwnd() == nullptr)
        return m_pendingText;
    CString strText;
    m_pEdit->GetWindowText(strText);
    return strText;
}

void CCtrlTextNote::SetText(const CString& strText)
{
    if (m_pEdit->GetSafeHwnd() == nullptr) {
        m_pendingText = strText;
        if (IsCreated())
            Invalidate(FALSE);
        return;
    }
    // While the flag is set, OnEditChange ignores change notices, so text loaded by code is
    // neither stored back to the object nor reported as a user's edit.
    m_bSettingText = true;
    m_pEdit->SetWindowText(strText);
    m_bSettingText = false;
}

void CCtrlTextNote::SetNoteSize(int cx, int cy)
{
    m_layout.note = SIZE{cx, cy};
    if (IsCreated()) {
        ApplyShape();
        Invalidate(FALSE);
    }
}

BOOL CCtrlTextNote::CreateCtrlWindow(CWnd* pParent, const POINT* pPos)
{
    if (!CreatePlain(NOTE_CLASS, "Text Label", 0, pParent, pPos, 0, 0))
        return FALSE;
    const CEditorSettings& settings = CtrlSettings();
    // The window was created with size 0 by 0. Shadow and caption height must be in m_layout
    // before ApplyShape runs, as the window size is computed from them.
    m_layout.bShadow = settings.bShadow;
    m_layout.caption = MeasureCtrlText(settings.textLabelFont, m_strCaption);
    // The text edit is made when editing starts (BeginEdit): until then the
    // body paints the text as the edit shows it.
    ApplyShape();
    return TRUE;
}

bool CCtrlTextNote::IsEditing() const
{
    return m_pEdit->GetSafeHwnd() != nullptr;
}

// Returns the edit wrapper even when no window could be made, so callers must test its handle
// before using it. Calling this during an edit changes nothing.
CEdit* CCtrlTextNote::BeginEdit()
{
    if (m_pEdit->GetSafeHwnd() != nullptr || !IsCreated())
        return m_pEdit.get();
    // Taken before the window opens: from then on SetText writes to the edit, and m_pendingText is
    // not brought up to date until EndEdit.
    const CString strText = m_pendingText;
    if (!OpenEdit(m_pEdit.get(), EDIT_ID, WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, m_layout.GetEditRect(m_nZoom)))
        return m_pEdit.get();
    SetupBodyEdit(m_pEdit.get(), CtrlSettings().textLabelBackground, m_nZoom);
    SetText(strText);
    Invalidate(FALSE);
    return m_pEdit.get();
}

void CCtrlTextNote::EndEdit()
{
    if (m_pEdit->GetSafeHwnd() == nullptr)
        return;
    // The text must be read before the window closes; after that GetText would return the old
    // m_pendingText.
    m_pendingText = GetText();
    CloseEdit(m_pEdit.get());
}

void CCtrlTextNote::PlaceEdit()
{
    PlaceEditAt(m_pEdit.get(), m_layout.GetEditRect(m_nZoom));
}

void CCtrlTextNote::BuildRegion(CCtrlShape& shape)
{
    shape = m_layout.GetShape();
}

void CCtrlTextNote::ApplyShape()
{
    CGraphicalCtrl::ApplyShape();
    if (!IsCreated())
        return;
    const SIZE size = m_layout.GetWindowSize(m_nZoom);
    // SWP_NOMOVE makes Windows ignore the two zeros, so the position is kept and just the size
    // changes.
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_pEdit->GetSafeHwnd() != nullptr) {
        PlaceEdit();
        SetupBodyEdit(m_pEdit.get(), CtrlSettings().textLabelBackground, m_nZoom);
    }
}

void CCtrlTextNote::Paint(CDC* pDC)
{
    QPainter* pPainter = BeginCtrlPaint(pDC, m_nZoom);
    if (pPainter == nullptr)
        return;
    const CEditorSettings& settings = CtrlSettings();
    pPainter->setRenderHint(QPainter::TextAntialiasing, settings.bTextLabelAntiAliased);
    pPainter->setFont(MakeCtrlFont(settings.textLabelFont));
    pPainter->setPen(ArgbColor(settings.textLabelColor));
    DrawCtrlText(*pPainter, m_layout.GetCaptionRect(), m_strCaption);
    pPainter->setRenderHint(QPainter::Antialiasing, settings.bAntiAliased);
    const QRectF body = ToQRectF(m_layout.GetBodyRect());
    if (m_layout.bShadow) {
        const QRectF shadow = ToQRectF(m_layout.GetShadowRect());
        QPainterPath strip;
        strip.addRect(shadow);
        QPainterPath bodyPath;
        bodyPath.addRect(body);
        QLinearGradient gradient(shadow.topLeft(), shadow.bottomRight());
        gradient.setColorAt(0.0, QColor(0, 0, 0, 0x50));
        gradient.setColorAt(1.0, QColor(0, 0, 0, 0x14));
        // The body is cut out of the shadow, so a translucent background does not show the shadow
        // through it. The gradient runs from alpha 80 down to 20 of 255.
        pPainter->fillPath(strip.subtracted(bodyPath), gradient);
    }
    pPainter->fillRect(body, ArgbColor(settings.textLabelBackground));
    if (m_pEdit->GetSafeHwnd() == nullptr)
        PaintBodyEditText(*pPainter, m_layout.GetEditRect(m_nZoom), m_pendingText, m_nZoom);
    if (m_bSelected) {
        const RECT r = m_layout.GetBodyRect();
        PaintSelection(*pPainter, RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, false);
    }
}

bool CCtrlTextNote::HitGrip(POINT ptClient)
{
    return RectContains(m_layout.GetGrip(m_nZoom), ptClient);
}

void CCtrlTextNote::ResizeFromGrip(int cx, int cy)
{
    // The dragged size is the window's: the body lies below the caption and
    // left of and above the shadow. The origin stays where it is.
    const int s = m_layout.bShadow ? ZoomLength(CTRL_SHADOW, m_nZoom) : 0;
    const int nCaption = ZoomLength(m_layout.caption.cy, m_nZoom);
    // With a scaled shadow of 4 and a caption height of 16, a window dragged to 204 by 120 leaves
    // a body of 200 by 100. NoteForBodySize turns that back into the unzoomed note size.
    const SIZE note = m_layout.NoteForBodySize(cx - s, cy - s - nCaption, m_nZoom);
    if (note.cx == m_layout.note.cx && note.cy == m_layout.note.cy)
        return;
    SetNoteSize(note.cx, note.cy);
}

SIZE CCtrlTextNote::GetModelSize()
{
    return m_layout.note;
}

void CCtrlTextNote::StoreToObject()
{
    CGraphicalCtrl::StoreToObject();
    // With no object, or one of another type, the cast gives null and just the base class part is
    // stored.
    if (auto* pNote = dynamic_cast<CObjSticky*>(m_pObject))
        pNote->SetContent(GetText());
}

void CCtrlTextNote::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_RETURN && m_bSelected && BeginEdit()->GetSafeHwnd() != nullptr) {
        m_pEdit->SetFocus();
        return;
    }
    CGraphicalCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CCtrlTextNote::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A click on the text starts editing there, as the edit would have taken it.
    if (m_pEdit->GetSafeHwnd() == nullptr && !HitGrip(point) && RectContains(m_layout.GetEditRect(m_nZoom), point)) {
        // If the edit window cannot be made, the click falls through to the base class like a
        // click elsewhere on the note.
        if (CEdit* pEdit = BeginEdit(); pEdit->GetSafeHwnd() != nullptr) {
            pEdit->SetFocus();
            POINT at = point;
            ClientToHost(&at);
            PlaceCaretAt(pEdit, at);
            return;
        }
    }
    CGraphicalCtrl::OnLButtonDown(nFlags, point);
}

void CCtrlTextNote::OnEditChange()
{
    if (m_bSettingText)
        return;
    // Stored before the notice goes out, so a receiver that reads the object finds the new text.
    StoreToObject();
    NotifyChanged();
}

void CCtrlTextNote::OnEditSetFocus()
{
    if (!m_bSelected)
        SendToOwner(WM_AE_CTRLFOCUSED);
}

void CCtrlTextNote::OnEditKillFocus()
{
    // The same message serves both directions: gaining focus sends it when the note is not
    // selected, losing focus when it is. The IsCreated test prevents sending from a note whose
    // window is gone.
    if (m_bSelected && IsCreated())
        SendToOwner(WM_AE_CTRLFOCUSED);
}

LRESULT CCtrlTextNote::OnEditKey(WPARAM wParam, LPARAM)
{
    // Escape hands the focus back to the note and answers 1, without calling EndEdit here. Other
    // keys are reported as a change and answered 0.
    if (wParam == VK_ESCAPE) {
        SetFocus();
        return 1;
    }
    NotifyChanged();
    return 0;
}

} // namespace blockwright
