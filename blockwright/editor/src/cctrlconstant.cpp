#include <blockwright/cctrlconstant.h>

#include "ctrlpaint_p.h"

#include <blockwright/aemessages.h>
#include <blockwright/ccanvasedit.h>
#include <blockwright/cctrlparam.h>
#include <blockwright/cobjvalue.h>

#include <afx/cdc.h>
#include <afx/cedit.h>
#include <afx/winmsg.h>

#include <QPainter>
#include <QPainterPath>
#include <QFrame>
#include <QImage>
#include <QLinearGradient>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStaticText>
#include <QTextOption>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace blockwright {

namespace {

constexpr const char* CONSTANT_CLASS = "Graphical_ConstantCtrl";

// The soft strip right of and below the body: the shadow rectangle less the
// body, filled with a gradient. The constants of a canvas share a few sizes,
// so the strip of the last size painted is kept, and, while the painter maps
// it onto whole device pixels, as the picture of its fill: drawing that costs
// far less than filling the strip again and gives the same pixels.
void PaintShadow(QPainter& painter, const QRectF& shadow, const QRectF& body, bool bAntiAliased)
{
    const auto fill = [&](QPainter& target, const QPainterPath& strip) {
        QLinearGradient gradient(shadow.topLeft(), shadow.bottomRight());
        gradient.setColorAt(0.0, QColor(0, 0, 0, 0x50));
        gradient.setColorAt(1.0, QColor(0, 0, 0, 0x0A));
        target.fillPath(strip, gradient);
    };
    static QRectF lastShadow;
    static QRectF lastBody;
    static bool bLastAntiAliased = false;
    static QPainterPath lastStrip;
    static QImage lastPicture;
    static QPoint lastAt;
    if (shadow != lastShadow || body != lastBody || bAntiAliased != bLastAntiAliased || lastStrip.isEmpty()) {
        QPainterPath strip;
        strip.addRect(shadow);
        QPainterPath bodyPath;
        bodyPath.addRect(body);
        lastStrip = strip.subtracted(bodyPath);
        lastShadow = shadow;
        lastBody = body;
        bLastAntiAliased = bAntiAliased;
        const QRect bounds = lastStrip.boundingRect().toAlignedRect();
        lastAt = bounds.topLeft();
        lastPicture = QImage();
        if (!bounds.isEmpty()) {
            lastPicture = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
            lastPicture.fill(Qt::transparent);
            QPainter picture(&lastPicture);
            picture.setRenderHint(QPainter::Antialiasing, bAntiAliased);
            picture.translate(-lastAt);
            fill(picture, lastStrip);
        }
    }
    const QTransform device = painter.deviceTransform();
    const bool bWholePixels = device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx()) &&
                              device.dy() == std::floor(device.dy());
    if (!bWholePixels || lastPicture.isNull()) {
        fill(painter, lastStrip);
        return;
    }
    painter.drawImage(lastAt, lastPicture);
}

} // namespace

IMPLEMENT_DYNAMIC(CCtrlConstant, CGraphicalCtrl)

BEGIN_MESSAGE_MAP(CCtrlConstant, CGraphicalCtrl)
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_EN_CHANGE(CCtrlConstant::EDIT_ID, OnEditChange)
    ON_EN_SETFOCUS(CCtrlConstant::EDIT_ID, OnEditSetFocus)
    ON_EN_KILLFOCUS(CCtrlConstant::EDIT_ID, OnEditKillFocus)
    ON_MESSAGE(WM_AE_CTRLFOCUSED, OnPortFocused)
    ON_MESSAGE(WM_AE_EDITKEYDOWN, OnEditKey)
END_MESSAGE_MAP()

CCtrlConstant::CCtrlConstant(const CString& strId)
    : CGraphicalCtrl(strId),
      m_pPort(std::make_unique<CCtrlParamOut>(strId)),
      m_pEdit(std::make_unique<CCanvasEdit>())
{
    m_nKind = KIND_CONSTANT;
    m_bMovable = true;
    m_brush.CreateSolidBrush(ArgbToColorRef(CtrlSettings().constantsBackground));
    RegisterCtrlClass(CONSTANT_CLASS, true);
}

CCtrlConstant::~CCtrlConstant()
{
    // The edit and the port go with the control, before their objects.
    if (IsCreated())
        DestroyWindow();
    CloseEdit(m_pEdit.get());
}

void CCtrlConstant::BindConstant(CObjConstant* pConstant)
{
    SetObject(pConstant);
    if (pConstant == nullptr)
        return;
    const RECT rect = pConstant->GetRect();
    m_ptOrigin = POINT{rect.left, rect.top};
    SetBodySize(RectWidth(rect), RectHeight(rect));
    SetValueText(pConstant->GetValueAt(0));
}

void CCtrlConstant::SetBodySize(int cx, int cy)
{
    m_layout.body = SIZE{std::max(cx, CONSTANT_MIN_WIDTH), std::max(cy, CONSTANT_MIN_HEIGHT)};
    if (IsCreated()) {
        ApplyShape();
        Invalidate(FALSE);
    }
}

void CCtrlConstant::SetValueText(const CString& strText)
{
    if (m_pEdit->GetSafeHwnd() == nullptr) {
        m_pendingText = strText;
        if (IsCreated())
            Invalidate(FALSE);
        return;
    }
    m_bSettingText = true;
    m_pendingText = strText;
    m_pEdit->SetWindowText(strText);
    m_bSettingText = false;
}

CString CCtrlConstant::GetValueText() const
{
    if (m_pEdit->GetSafeHwnd() == nullptr)
        return m_pendingText;
    CString strText;
    m_pEdit->GetWindowText(strText);
    return strText;
}

RECT CCtrlConstant::GetBodyBox() const
{
    return RECT{0, 0, m_layout.body.cx, m_layout.body.cy};
}

RECT CCtrlConstant::GetShadowBox() const
{
    return RECT{CTRL_SHADOW, CTRL_SHADOW, m_layout.body.cx, m_layout.body.cy};
}

BOOL CCtrlConstant::CreateCtrlWindow(CWnd* pParent, const POINT* pPos)
{
    if (!CreatePlain(CONSTANT_CLASS, "Constant", 0, pParent, pPos, 0, 0))
        return FALSE;
    m_layout.bShadow = CtrlSettings().bShadow;
    m_pPort->CreateCtrl(this, nullptr, 100);
    m_pPort->SetViewWnd(pParent);
    // The value edit is made when editing starts (BeginEdit): until then the
    // body paints the value as the edit shows it. The canvas has one edit
    // window at most, over the control being edited.
    ApplyShape();
    return TRUE;
}

bool CCtrlConstant::IsEditing() const
{
    return m_pEdit->GetSafeHwnd() != nullptr;
}

CEdit* CCtrlConstant::BeginEdit()
{
    if (m_pEdit->GetSafeHwnd() != nullptr || !IsCreated())
        return m_pEdit.get();
    const RECT rect = m_layout.GetEditRect(m_nZoom);
    if (!OpenEdit(m_pEdit.get(), EDIT_ID, ES_MULTILINE | ES_AUTOVSCROLL, rect))
        return m_pEdit.get();
    SetupBodyEdit(m_pEdit.get(), CtrlSettings().constantsBackground, m_nZoom);
    SetValueText(m_pendingText);
    m_pEdit->ShowWindow(SW_SHOWNA);
    Invalidate(FALSE);
    return m_pEdit.get();
}

void CCtrlConstant::EndEdit()
{
    if (m_pEdit->GetSafeHwnd() == nullptr)
        return;
    m_pendingText = GetValueText();
    CloseEdit(m_pEdit.get());
}

void CCtrlConstant::PlaceEdit()
{
    PlaceEditAt(m_pEdit.get(), m_layout.GetEditRect(m_nZoom));
}

void CCtrlConstant::BuildRegion(CCtrlShape& shape)
{
    const RECT port = m_pPort->GetLayout().GetShape().GetBounds();
    m_layout.port = SIZE{port.right, port.bottom};
    shape = m_layout.GetShape();
}

void CCtrlConstant::ApplyShape()
{
    CGraphicalCtrl::ApplyShape();
    if (!IsCreated())
        return;
    const SIZE size = m_layout.GetWindowSize(m_nZoom);
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_pEdit->GetSafeHwnd() != nullptr) {
        PlaceEdit();
        SetupBodyEdit(m_pEdit.get(), CtrlSettings().constantsBackground, m_nZoom);
    }
    if (m_pPort->IsCreated()) {
        const RECT r = m_layout.GetPortWindow(m_nZoom);
        m_pPort->SetWindowPos(nullptr, r.left, r.top, RectWidth(r), RectHeight(r), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CCtrlConstant::Paint(CDC* pDC)
{
    QPainter* pPainter = BeginCtrlPaint(pDC, m_nZoom);
    if (pPainter == nullptr)
        return;
    const CEditorSettings& settings = CtrlSettings();
    pPainter->setRenderHint(QPainter::Antialiasing, settings.bAntiAliased);
    const QRectF body = ToQRectF(m_layout.GetBodyRect());
    if (m_layout.bShadow) {
        // A soft strip right of and below the body.
        const QRectF shadow = ToQRectF(m_layout.GetShadowRect());
        PaintShadow(*pPainter, shadow, body, settings.bAntiAliased);
    }
    pPainter->fillRect(body, ArgbColor(settings.constantsBackground));
    if (m_pEdit->GetSafeHwnd() == nullptr)
        PaintBodyEditText(*pPainter, m_layout.GetEditRect(m_nZoom), m_pendingText, m_nZoom);
    if (m_bSelected) {
        const RECT r = m_layout.GetBodyRect();
        PaintSelection(*pPainter, RECT{r.left + 1, r.top + 1, r.right - 2, r.bottom - 2}, false);
    }
}

bool CCtrlConstant::HitGrip(POINT ptClient)
{
    return RectContains(m_layout.GetGrip(m_nZoom), ptClient);
}

void CCtrlConstant::ResizeFromGrip(int cx, int cy)
{
    // The dragged size is the window's; the body is what lies left of the
    // shadow and the port.
    const int s = m_layout.bShadow ? ZoomLength(CTRL_SHADOW, m_nZoom) : 0;
    const SIZE body = m_layout.BodyForWindowSize(cx - s - ZoomLength(m_layout.port.cx, m_nZoom), cy - s, m_nZoom);
    if (body.cx == m_layout.body.cx && body.cy == m_layout.body.cy)
        return;
    SetBodySize(body.cx, body.cy);
    // The port's links follow it.
    m_pPort->SendMessage(WM_AE_MOVELINKS);
}

SIZE CCtrlConstant::GetModelSize()
{
    return m_layout.body;
}

void CCtrlConstant::StoreToObject()
{
    CGraphicalCtrl::StoreToObject();
    if (auto* pConstant = dynamic_cast<CObjConstant*>(m_pObject))
        pConstant->SetValueAt(GetValueText(), 0);
}

void CCtrlConstant::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_RETURN && m_bSelected && BeginEdit()->GetSafeHwnd() != nullptr) {
        m_pEdit->SetFocus();
        return;
    }
    CGraphicalCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CCtrlConstant::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A click on the value before the edit exists starts editing there, as
    // the edit would have taken it.
    if (m_pEdit->GetSafeHwnd() == nullptr && !HitGrip(point) && RectContains(m_layout.GetEditRect(m_nZoom), point)) {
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

void CCtrlConstant::OnEditChange()
{
    if (m_bSettingText)
        return;
    // The value goes into the model at once; the canvas counts the activity modified.
    StoreToObject();
    NotifyChanged();
}

void CCtrlConstant::OnEditSetFocus()
{
    if (!m_bSelected)
        SendToOwner(WM_AE_CTRLFOCUSED);
}

void CCtrlConstant::OnEditKillFocus()
{
    if (m_bSelected && IsCreated())
        SendToOwner(WM_AE_CTRLFOCUSED);
    if (m_pEdit->GetSafeHwnd() != nullptr)
        m_pEdit->SetSel(0, 0);
}

LRESULT CCtrlConstant::OnPortFocused(WPARAM wParam, LPARAM)
{
    if (wParam == 0 || CString(reinterpret_cast<LPCTSTR>(wParam)) != m_pPort->GetId())
        return 0;
    const CString strId = GetId();
    if (m_pOwnerWnd == nullptr || m_pOwnerWnd->GetSafeHwnd() == nullptr)
        return 0;
    return m_pOwnerWnd->SendMessage(WM_AE_CTRLFOCUSED, reinterpret_cast<WPARAM>(static_cast<LPCTSTR>(strId)));
}

LRESULT CCtrlConstant::OnEditKey(WPARAM wParam, LPARAM)
{
    if (wParam == VK_ESCAPE) {
        // Editing ends; the text stays as typed.
        SetFocus();
        return 1;
    }
    NotifyChanged();
    return 0;
}

void SetupBodyEdit(CEdit* pEdit, ARGB background, int nZoom)
{
    QWidget* widget = pEdit != nullptr ? pEdit->GetWidget() : nullptr;
    if (widget == nullptr)
        return;
    // Set only what changed: the canvas makes hundreds of these edits, and
    // every change of palette or font restyles the widget.
    const QColor colour = ArgbColor(background | 0xFF000000);
    QPalette palette = widget->palette();
    if (palette.color(QPalette::Base) != colour || palette.color(QPalette::Window) != colour) {
        palette.setColor(QPalette::Base, colour);
        palette.setColor(QPalette::Window, colour);
        widget->setPalette(palette);
    }
    widget->setAutoFillBackground(true);
    // No frame (a frame of its own, not a style sheet, which costs a style per edit).
    if (auto* frame = qobject_cast<QFrame*>(widget))
        frame->setFrameShape(QFrame::NoFrame);
    const QFont qfont = BodyEditFont(nZoom);
    if (widget->font() != qfont)
        widget->setFont(qfont);
}

QFont BodyEditFont(int nZoom)
{
    // Every constant and note of a canvas paints in it: the last one made
    // is kept (a copy of a font shares its data).
    const CEditorFont& font = CtrlSettings().ctrlEditFont;
    static CString lastFace;
    static int nLastHeight = -1;
    static int nLastZoom = -1;
    static QFont last;
    if (font.height == nLastHeight && nZoom == nLastZoom && font.face == lastFace)
        return last;
    QFont qfont(font.face.IsEmpty() ? QStringLiteral("Serif") : ToQStr(font.face));
    qfont.setPixelSize(std::max(1, ZoomLength(font.height > 0 ? font.height : 15, nZoom)));
    lastFace = font.face;
    nLastHeight = font.height;
    nLastZoom = nZoom;
    last = qfont;
    return qfont;
}

void PaintBodyEditText(QPainter& painter, const RECT& editRect, const CString& strText, int nZoom)
{
    if (strText.IsEmpty())
        return;
    // In window pixels, as the edit draws: its document margin inside the
    // edit's rectangle, lines wrapped at words, in the edit font and the
    // palette's text colour.
    painter.save();
    if (nZoom != 100)
        painter.scale(1.0 / ZoomFactor(nZoom), 1.0 / ZoomFactor(nZoom));
    constexpr int DOCUMENT_MARGIN = 4;
    const QRect rect(editRect.left, editRect.top, editRect.right - editRect.left, editRect.bottom - editRect.top);
    painter.setClipRect(rect);
    painter.setFont(BodyEditFont(nZoom));
    painter.setPen(QPalette().color(QPalette::Text));
    const QRect inside = rect.adjusted(DOCUMENT_MARGIN, DOCUMENT_MARGIN, -DOCUMENT_MARGIN, -DOCUMENT_MARGIN);
    if (strText.FindOneOf("\r\n") < 0 && inside.width() > 0) {
        // One paragraph: its lines laid out once per font, width and text.
        const QFont& font = painter.font();
        std::string key(strText.GetString());
        key += '\0';
        key += std::to_string(font.pixelSize());
        key += '\0';
        key += std::to_string(inside.width());
        key += '\0';
        key += font.family().toStdString();
        static std::unordered_map<std::string, QStaticText> cache;
        auto it = cache.find(key);
        if (it == cache.end()) {
            if (cache.size() > 4096)
                cache.clear();
            QStaticText laidOut(ToQStr(strText));
            laidOut.setTextFormat(Qt::PlainText);
            QTextOption option(Qt::AlignLeft | Qt::AlignTop);
            option.setWrapMode(QTextOption::WordWrap);
            laidOut.setTextOption(option);
            laidOut.setTextWidth(inside.width());
            laidOut.prepare(QTransform(), font);
            it = cache.emplace(std::move(key), std::move(laidOut)).first;
        }
        painter.drawStaticText(inside.topLeft(), it->second);
        painter.restore();
        return;
    }
    QString text = ToQStr(strText);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    painter.drawText(inside, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    painter.restore();
}

void PlaceCaretAt(CEdit* pEdit, POINT ptParentClient)
{
    auto* plain = pEdit != nullptr ? qobject_cast<QPlainTextEdit*>(pEdit->GetWidget()) : nullptr;
    if (plain == nullptr)
        return;
    const QPoint at = plain->viewport()->mapFrom(plain->parentWidget(), QPoint(ptParentClient.x, ptParentClient.y));
    plain->setTextCursor(plain->cursorForPosition(at));
}

} // namespace blockwright
