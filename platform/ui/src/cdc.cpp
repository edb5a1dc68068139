#include <afx/cdc.h>

#include <afx/cwnd.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <vector>

IMPLEMENT_DYNAMIC(CDC, CObject)

struct CDCPrivate {
    QPainter* painter = nullptr;
    bool ownsPainter = false;
    QWidget* window = nullptr; // for the default font
    bool memory = false;
    CPen* pen = nullptr;
    CBrush* brush = nullptr;
    CFont* font = nullptr;
    CBitmap* bitmap = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    QPoint position;
    QPoint viewportOrg;
    struct Saved {
        CPen* pen;
        CBrush* brush;
        CFont* font;
        COLORREF textColor;
        COLORREF bkColor;
        int bkMode;
        QPoint viewportOrg;
    };
    std::vector<Saved> saved;

    QFont Font() const
    {
        if (font && font->m_hObject)
            return font->GetQFont();
        if (window)
            return window->font();
        return qApp ? QApplication::font() : QFont();
    }
    QPen Pen() const { return pen && pen->m_hObject ? pen->GetQPen() : QPen(Qt::black, 1); }
    QBrush Brush() const { return brush && brush->m_hObject ? brush->GetQBrush() : QBrush(Qt::white); }
};

namespace {

QColor Color(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QRect ToQRect(LPCRECT r)
{
    return QRect(QPoint(r->left, r->top), QSize(r->right - r->left, r->bottom - r->top));
}

QString Q(const CString& s)
{
    return QString::fromUtf8(static_cast<LPCTSTR>(s), s.GetLength());
}

int QtTextFlags(UINT nFormat)
{
    int flags = 0;
    if (nFormat & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (nFormat & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (nFormat & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (nFormat & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (nFormat & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
    }
    if (nFormat & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (nFormat & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    if (!(nFormat & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    if (nFormat & DT_NOCLIP)
        flags |= Qt::TextDontClip;
    return flags;
}

} // namespace

CDC::CDC() : m_p(std::make_unique<CDCPrivate>())
{
    m_hDC = reinterpret_cast<HDC>(this);
    m_hAttribDC = m_hDC;
}

CDC::~CDC()
{
    ReleasePainter();
}

QPainter* CDC::GetPainter() const
{
    return m_p->painter;
}

BOOL CDC::BeginPaintOn(QPaintDevice* device)
{
    ReleasePainter();
    if (!device)
        return FALSE;
    m_p->painter = new QPainter;
    m_p->ownsPainter = true;
    if (!m_p->painter->begin(device)) {
        ReleasePainter();
        return FALSE;
    }
    m_p->painter->setFont(m_p->Font());
    m_p->painter->setPen(m_p->Pen());
    m_p->painter->setBrush(m_p->Brush());
    return TRUE;
}

void CDC::AttachPainter(QPainter* painter)
{
    ReleasePainter();
    m_p->painter = painter;
    m_p->ownsPainter = false;
}

void CDC::ReleasePainter()
{
    if (m_p->painter && m_p->ownsPainter) {
        if (m_p->painter->isActive())
            m_p->painter->end();
        delete m_p->painter;
    }
    m_p->painter = nullptr;
    m_p->ownsPainter = false;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    m_p->memory = true;
    m_p->window = pDC ? pDC->m_p->window : nullptr;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    ReleasePainter();
    m_p->bitmap = nullptr;
    return TRUE;
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    if (auto* pen = dynamic_cast<CPen*>(pObject))
        return SelectObject(pen);
    if (auto* brush = dynamic_cast<CBrush*>(pObject))
        return SelectObject(brush);
    if (auto* font = dynamic_cast<CFont*>(pObject))
        return SelectObject(font);
    if (auto* bitmap = dynamic_cast<CBitmap*>(pObject))
        return SelectObject(bitmap);
    return nullptr;
}

CPen* CDC::SelectObject(CPen* pPen)
{
    CPen* old = m_p->pen ? m_p->pen : static_cast<CPen*>(CGdiObject::GetStockObject(BLACK_PEN));
    m_p->pen = pPen;
    if (m_p->painter)
        m_p->painter->setPen(m_p->Pen());
    return old;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    CBrush* old = m_p->brush ? m_p->brush : static_cast<CBrush*>(CGdiObject::GetStockObject(WHITE_BRUSH));
    m_p->brush = pBrush;
    if (m_p->painter)
        m_p->painter->setBrush(m_p->Brush());
    return old;
}

CFont* CDC::SelectObject(CFont* pFont)
{
    CFont* old = m_p->font ? m_p->font : static_cast<CFont*>(CGdiObject::GetStockObject(SYSTEM_FONT));
    m_p->font = pFont;
    if (m_p->painter)
        m_p->painter->setFont(m_p->Font());
    return old;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    CBitmap* old = m_p->bitmap;
    m_p->bitmap = pBitmap;
    if (m_p->memory) {
        ReleasePainter();
        if (pBitmap && pBitmap->GetQPixmap())
            BeginPaintOn(pBitmap->GetQPixmap());
    }
    return old;
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return SelectObject(CGdiObject::GetStockObject(nIndex));
}

CFont* CDC::GetCurrentFont() const
{
    return m_p->font;
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    const COLORREF old = m_p->textColor;
    m_p->textColor = crColor;
    return old;
}

COLORREF CDC::GetTextColor() const
{
    return m_p->textColor;
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    const COLORREF old = m_p->bkColor;
    m_p->bkColor = crColor;
    return old;
}

COLORREF CDC::GetBkColor() const
{
    return m_p->bkColor;
}

int CDC::SetBkMode(int nBkMode)
{
    const int old = m_p->bkMode;
    m_p->bkMode = nBkMode;
    return old;
}

int CDC::GetBkMode() const
{
    return m_p->bkMode;
}

UINT CDC::SetTextAlign(UINT nFlags)
{
    const UINT old = m_p->textAlign;
    m_p->textAlign = nFlags;
    return old;
}

CPoint CDC::MoveTo(int x, int y)
{
    const QPoint old = m_p->position;
    m_p->position = QPoint(x, y);
    return CPoint(old.x(), old.y());
}

BOOL CDC::LineTo(int x, int y)
{
    if (QPainter* p = m_p->painter) {
        p->setPen(m_p->Pen());
        p->drawLine(m_p->position, QPoint(x, y));
    }
    m_p->position = QPoint(x, y);
    return TRUE;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    if (QPainter* p = m_p->painter) {
        p->setPen(m_p->Pen());
        p->setBrush(m_p->Brush());
        p->drawRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
    }
    return TRUE;
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    if (QPainter* p = m_p->painter) {
        p->setPen(m_p->Pen());
        p->setBrush(m_p->Brush());
        p->drawRoundedRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), x3 / 2.0, y3 / 2.0);
    }
    return TRUE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    if (QPainter* p = m_p->painter) {
        p->setPen(m_p->Pen());
        p->setBrush(m_p->Brush());
        p->drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
    }
    return TRUE;
}

BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
    if (QPainter* p = m_p->painter; p && lpPoints && nCount > 0) {
        std::vector<QPoint> points;
        for (int i = 0; i < nCount; ++i)
            points.emplace_back(lpPoints[i].x, lpPoints[i].y);
        p->setPen(m_p->Pen());
        p->setBrush(m_p->Brush());
        p->drawPolygon(points.data(), nCount);
    }
    return TRUE;
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
    if (QPainter* p = m_p->painter; p && lpPoints && nCount > 1) {
        std::vector<QPoint> points;
        for (int i = 0; i < nCount; ++i)
            points.emplace_back(lpPoints[i].x, lpPoints[i].y);
        p->setPen(m_p->Pen());
        p->drawPolyline(points.data(), nCount);
    }
    return TRUE;
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    if (QPainter* p = m_p->painter; p && lpRect && pBrush)
        p->fillRect(ToQRect(lpRect), pBrush->GetQBrush());
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    SetBkColor(clr);
    if (QPainter* p = m_p->painter; p && lpRect)
        p->fillRect(ToQRect(lpRect), Color(clr));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, clr);
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    if (QPainter* p = m_p->painter; p && lpRect && pBrush) {
        const QRect r = ToQRect(lpRect);
        const QBrush& b = pBrush->GetQBrush();
        p->fillRect(QRect(r.left(), r.top(), r.width(), 1), b);
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), b);
        p->fillRect(QRect(r.left(), r.top(), 1, r.height()), b);
        p->fillRect(QRect(r.right(), r.top(), 1, r.height()), b);
    }
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    if (QPainter* p = m_p->painter; p && lpRect) {
        const QRect r = ToQRect(lpRect);
        p->fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), Color(clrTopLeft));
        p->fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), Color(clrTopLeft));
        p->fillRect(QRect(r.right(), r.top(), 1, r.height()), Color(clrBottomRight));
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Color(clrBottomRight));
    }
}

void CDC::DrawFocusRect(LPCRECT lpRect)
{
    if (QPainter* p = m_p->painter; p && lpRect) {
        p->save();
        p->setPen(QPen(Qt::black, 1, Qt::DotLine));
        p->setBrush(Qt::NoBrush);
        p->drawRect(ToQRect(lpRect).adjusted(0, 0, -1, -1));
        p->restore();
    }
}

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT)
{
    const bool sunken = (nEdge & (BDR_SUNKENOUTER | BDR_SUNKENINNER)) != 0;
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    Draw3dRect(lpRect, sunken ? dark : light, sunken ? light : dark);
    return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    if (QPainter* p = m_p->painter) {
        p->save();
        p->setPen(Color(crColor));
        p->drawPoint(x, y);
        p->restore();
    }
    return crColor;
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
    QPainter* p = m_p->painter;
    const QString text = Q(str);
    const QFontMetrics fm(m_p->Font());
    const int width = fm.horizontalAdvance(text);
    const UINT horizontal = m_p->textAlign & TA_CENTER;
    if (horizontal == TA_CENTER)
        x -= width / 2;
    else if (horizontal == TA_RIGHT)
        x -= width;
    const UINT vertical = m_p->textAlign & TA_BASELINE;
    int top = y;
    if (vertical == TA_BASELINE)
        top = y - fm.ascent();
    else if (vertical == TA_BOTTOM)
        top = y - fm.height();
    if (p) {
        p->save();
        p->setFont(m_p->Font());
        if (m_p->bkMode == OPAQUE)
            p->fillRect(QRect(x, top, width, fm.height()), Color(m_p->bkColor));
        p->setPen(Color(m_p->textColor));
        p->drawText(QPoint(x, top + fm.ascent()), text);
        p->restore();
    }
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    return TextOut(x, y, CString(lpszString, nCount));
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    if (!lpRect)
        return 0;
    QString text = Q(str);
    const QFont font = m_p->Font();
    const QFontMetrics fm(font);
    const int flags = QtTextFlags(nFormat);
    QRect rect = ToQRect(lpRect);
    if (nFormat & DT_CALCRECT) {
        const int width = (nFormat & DT_WORDBREAK) ? std::max(rect.width(), 1) : 100000;
        const QRect bounds = fm.boundingRect(QRect(rect.left(), rect.top(), width, 100000), flags, text);
        lpRect->right = lpRect->left + bounds.width();
        lpRect->bottom = lpRect->top + bounds.height();
        return bounds.height();
    }
    if (nFormat & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS))
        text = fm.elidedText(text, (nFormat & DT_PATH_ELLIPSIS) ? Qt::ElideMiddle : Qt::ElideRight, rect.width());
    const QRect bounds = fm.boundingRect(rect, flags, text);
    if (QPainter* p = m_p->painter) {
        p->save();
        p->setFont(font);
        if (m_p->bkMode == OPAQUE)
            p->fillRect(bounds.intersected(rect), Color(m_p->bkColor));
        p->setPen(Color(m_p->textColor));
        p->drawText(rect, flags, text);
        p->restore();
    }
    return bounds.height();
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    return DrawText(nCount < 0 ? CString(lpszString) : CString(lpszString, nCount), lpRect, nFormat);
}

CSize CDC::GetTextExtent(const CString& str) const
{
    const QFontMetrics fm(m_p->Font());
    return CSize(fm.horizontalAdvance(Q(str)), fm.height());
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    return GetTextExtent(CString(lpszString, nCount));
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* lpMetrics) const
{
    if (!lpMetrics)
        return FALSE;
    const QFont font = m_p->Font();
    const QFontMetrics fm(font);
    lpMetrics->tmHeight = fm.height();
    lpMetrics->tmAscent = fm.ascent();
    lpMetrics->tmDescent = fm.descent();
    lpMetrics->tmInternalLeading = std::max(0, fm.height() - QFontInfo(font).pixelSize());
    lpMetrics->tmExternalLeading = fm.leading();
    lpMetrics->tmAveCharWidth = fm.averageCharWidth();
    lpMetrics->tmMaxCharWidth = fm.maxWidth();
    lpMetrics->tmWeight = font.weight();
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    QPainter* p = m_p->painter;
    if (!p)
        return FALSE;
    if (dwRop == BLACKNESS || dwRop == WHITENESS) {
        p->fillRect(QRect(x, y, nWidth, nHeight), dwRop == BLACKNESS ? Qt::black : Qt::white);
        return TRUE;
    }
    if (dwRop == PATCOPY) {
        p->fillRect(QRect(x, y, nWidth, nHeight), m_p->Brush());
        return TRUE;
    }
    CBitmap* source = pSrcDC ? pSrcDC->m_p->bitmap : nullptr;
    if (!source || !source->GetQPixmap())
        return FALSE;
    if (QPainter* sp = pSrcDC->m_p->painter)
        sp->end(); // flush what was drawn into the source bitmap
    p->drawPixmap(QPoint(x, y), *source->GetQPixmap(), QRect(xSrc, ySrc, nWidth, nHeight));
    if (QPainter* sp = pSrcDC->m_p->painter)
        sp->begin(source->GetQPixmap());
    return TRUE;
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD)
{
    QPainter* p = m_p->painter;
    CBitmap* source = pSrcDC ? pSrcDC->m_p->bitmap : nullptr;
    if (!p || !source || !source->GetQPixmap())
        return FALSE;
    if (QPainter* sp = pSrcDC->m_p->painter)
        sp->end();
    p->drawPixmap(QRect(x, y, nWidth, nHeight), *source->GetQPixmap(), QRect(xSrc, ySrc, nSrcWidth, nSrcHeight));
    if (QPainter* sp = pSrcDC->m_p->painter)
        sp->begin(source->GetQPixmap());
    return TRUE;
}

int CDC::SaveDC()
{
    m_p->saved.push_back(CDCPrivate::Saved{m_p->pen, m_p->brush, m_p->font, m_p->textColor, m_p->bkColor, m_p->bkMode,
                                           m_p->viewportOrg});
    if (m_p->painter)
        m_p->painter->save();
    return static_cast<int>(m_p->saved.size());
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    const int depth = static_cast<int>(m_p->saved.size());
    const int target = nSavedDC < 0 ? depth + nSavedDC + 1 : nSavedDC;
    if (target < 1 || target > depth)
        return FALSE;
    while (static_cast<int>(m_p->saved.size()) >= target) {
        const CDCPrivate::Saved s = m_p->saved.back();
        m_p->saved.pop_back();
        m_p->pen = s.pen;
        m_p->brush = s.brush;
        m_p->font = s.font;
        m_p->textColor = s.textColor;
        m_p->bkColor = s.bkColor;
        m_p->bkMode = s.bkMode;
        m_p->viewportOrg = s.viewportOrg;
        if (m_p->painter)
            m_p->painter->restore();
    }
    return TRUE;
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    if (QPainter* p = m_p->painter)
        p->setClipRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), Qt::IntersectClip);
    return 2; // SIMPLEREGION
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    const QPoint old = m_p->viewportOrg;
    if (QPainter* p = m_p->painter)
        p->translate(x - old.x(), y - old.y());
    m_p->viewportOrg = QPoint(x, y);
    return CPoint(old.x(), old.y());
}

CPoint CDC::GetViewportOrg() const
{
    return CPoint(m_p->viewportOrg.x(), m_p->viewportOrg.y());
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    return SetViewportOrg(m_p->viewportOrg.x() + nWidth, m_p->viewportOrg.y() + nHeight);
}

int CDC::GetDeviceCaps(int nIndex) const
{
    QScreen* screen = qApp ? QGuiApplication::primaryScreen() : nullptr;
    switch (nIndex) {
    case LOGPIXELSX: return screen ? static_cast<int>(screen->logicalDotsPerInchX()) : 96;
    case LOGPIXELSY: return screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 96;
    case HORZRES: return screen ? screen->geometry().width() : 1024;
    case VERTRES: return screen ? screen->geometry().height() : 768;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* pWnd) : m_pWnd(pWnd)
{
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    m_p->window = w;
    if (w && w->testAttribute(Qt::WA_WState_InPaintEvent))
        BeginPaintOn(w);
    m_ps.hdc = m_hDC;
    m_ps.fErase = TRUE;
    if (w)
        m_ps.rcPaint = RECT{0, 0, w->width(), w->height()};
}

CPaintDC::~CPaintDC() = default;

CClientDC::CClientDC(CWnd* pWnd)
{
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    m_p->window = w;
    if (w && w->testAttribute(Qt::WA_WState_InPaintEvent))
        BeginPaintOn(w);
}

CClientDC::~CClientDC() = default;
