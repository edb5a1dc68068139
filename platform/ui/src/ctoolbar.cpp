/*
 * Builds a command tool bar from a QToolBar held in the control bar's dock widget. A button is a
 * QAction whose command id, style and image index are kept as dynamic properties, and its position
 * in the bar's action list is its index. The cut-up bitmap is kept apart in m_pImages and
 * ShowImage joins the two, so buttons and bitmap can be loaded in either order. Clicks travel to
 * the frame as WM_COMMAND, and OnUpdateCmdUI brings enabled and checked states back. Create has to
 * succeed before buttons can be set.
 */
#include <afx/ctoolbar.h>

#include <afx/ccmdui.h>

#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <afx/afxres.h>

#include <QAction>
#include <QDockWidget>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QToolBar>

#include <vector>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

constexpr const char* kId = "afxCommandId";
constexpr const char* kStyle = "afxButtonStyle";
constexpr const char* kImage = "afxButtonImage";
constexpr int kImageByCommand = -2; // the button's icon came from SetImagesByCommand
constexpr auto kBitmap = static_cast<ResourceType>(2);
constexpr auto kToolBarRes = static_cast<ResourceType>(241);

// A TOOLBAR resource: button size and the ids, 0 for a separator (layout in resformat.h).
bool ReadToolBarResource(UINT nID, QSize& size, std::vector<UINT>& ids)
{
    const ResourceEntry* entry = AfxFindResource(nullptr, kToolBarRes, nID);
    // The header is four 16-bit words, so anything under 8 bytes can't be read.
    if (!entry || entry->size < 8)
        return false;
    const BYTE* p = entry->data;
    // Reads a little-endian word byte by byte, which needs no alignment of the data.
    auto u16 = [p](std::size_t at) { return static_cast<UINT>(p[at] | (p[at + 1] << 8)); };
    const UINT count = u16(6);
    // The size test keeps the loop below inside the resource: 3 ids need 8 + 3 * 4 = 20 bytes.
    if (u16(0) != 1 || u16(2) == 0 || u16(4) == 0 || entry->size < 8 + std::size_t{count} * 4)
        return false;
    size = QSize(static_cast<int>(u16(2)), static_cast<int>(u16(4)));
    ids.clear();
    // An id is 32 bits stored as two words, low half first: for i = 1 they are at offsets 12 and
    // 14.
    for (UINT i = 0; i < count; ++i)
        ids.push_back(u16(8 + i * 4) | (u16(10 + i * 4) << 16));
    return true;
}

// The images of a BITMAP strip, size wide each from the left; the button face
// colour of toolbar bitmaps (light gray) becomes transparent.
bool ReadImageStrip(UINT nID, const QSize& size, std::vector<QImage>& images)
{
    const ResourceEntry* entry = AfxFindResource(nullptr, kBitmap, nID);
    QImage strip;
    // An empty size must be refused here, because the cutting loop advances by the width and would
    // not end with 0.
    if (!entry || !strip.loadFromData(entry->data, static_cast<int>(entry->size)) || size.isEmpty())
        return false;
    // The cast to QRgb below relies on 32 bits a pixel.
    strip = strip.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < strip.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xC0C0C0)
                line[x] = 0;
    }
    images.clear();
    // A remainder narrower than one image is dropped: a strip 50 wide cut by 16 gives images at 0,
    // 16 and 32.
    for (int x = 0; x + size.width() <= strip.width(); x += size.width())
        images.push_back(strip.copy(x, 0, size.width(), std::min(size.height(), strip.height())));
    return true;
}

UINT IdOfAction(const QAction* a)
{
    return a->property(kId).toUInt();
}

// The state request of one button.
class CToolCmdUI : public CCmdUI {
public:
    // The action is borrowed; the object lives for one button's turn in OnUpdateCmdUI.
    explicit CToolCmdUI(QAction* action) : m_action(action) {}
    void Enable(BOOL bOn) override
    {
        m_action->setEnabled(bOn != FALSE);
        // This override replaces the base version, so it has to record the change itself.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override
    {
        // Must come first: Qt ignores setChecked on an action that isn't checkable. Any non-zero
        // nCheck shows as checked.
        m_action->setCheckable(true);
        m_action->setChecked(nCheck != 0);
    }
    void SetText(LPCTSTR) override {} // buttons keep their texts, as tool bars do

private:
    QAction* m_action;
};

} // namespace

struct CToolBar::Images {
    // The size LoadBitmap cuts by until SetSizes or LoadToolBar sets another.
    QSize size{16, 15};
    std::vector<QImage> images;
};

// Constructor and destructor are defined here because unique_ptr needs the complete Images type.
CToolBar::CToolBar() : m_pImages(std::make_unique<Images>()) {}
CToolBar::~CToolBar() = default;

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The base class comes first, since the dock widget used below belongs to it.
    if (!CControlBar::Create(pParentWnd, "", dwStyle, nID))
        return FALSE;
    m_pBar = new QToolBar(GetDockWidget());
    m_pBar->setMovable(false);
    GetDockWidget()->setWidget(m_pBar);
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (!m_pBar || nIDCount < 0 || (nIDCount > 0 && !lpIDArray))
        return FALSE;
    m_pBar->clear();
    // Counts buttons without the separators, as the strip has no picture for those: in button,
    // separator, button the last one has index 2 but image 1.
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        const UINT id = lpIDArray[i];
        QAction* a = id == ID_SEPARATOR ? m_pBar->addSeparator() : m_pBar->addAction(QString());
        a->setProperty(kId, id);
        a->setProperty(kStyle, id == ID_SEPARATOR ? TBBS_SEPARATOR : TBBS_BUTTON);
        if (id == ID_SEPARATOR)
            continue;
        a->setProperty(kImage, image++);
        ShowImage(i);
        // The lambda tests this copy of the handle before it touches any member, so a click that
        // arrives after the window is gone does nothing.
        const HWND self = m_hWnd;
        QObject::connect(a, &QAction::triggered, m_pBar, [this, self, id] {
            // The frame takes the command like a menu item's (a disabled state is honoured there too).
            if (!IsWindow(self))
                return;
            CFrameWnd* frame = m_pDockSite ? m_pDockSite : GetParentFrame();
            if (frame)
                frame->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
        });
    }
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    QSize size;
    std::vector<UINT> ids;
    if (!m_pBar || !ReadToolBarResource(nIDResource, size, ids))
        return FALSE;
    // Set before LoadBitmap, which cuts the strip by this size.
    m_pImages->size = size;
    if (!LoadBitmap(nIDResource))
        return FALSE;
    return SetButtons(ids.data(), static_cast<int>(ids.size()));
}

BOOL CToolBar::LoadBitmap(UINT nIDResource)
{
    std::vector<QImage> images;
    if (!ReadImageStrip(nIDResource, m_pImages->size, images))
        return FALSE;
    // Replaced only once the strip has been read, so a failed load leaves the former images in
    // place. Buttons that already exist then get their new icons.
    m_pImages->images = std::move(images);
    for (int i = 0; i < GetCount(); ++i)
        ShowImage(i);
    return TRUE;
}

void CToolBar::SetSizes(SIZE, SIZE sizeImage)
{
    if (sizeImage.cx > 0 && sizeImage.cy > 0)
        m_pImages->size = QSize(sizeImage.cx, sizeImage.cy);
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    QAction* a = m_pBar->actions().at(nIndex);
    // Whether an entry is a separator is settled in SetButtons; a separator is left as it is.
    if (a->isSeparator())
        return;
    a->setProperty(kId, nID);
    a->setProperty(kImage, iImage);
    SetButtonStyle(nIndex, nStyle);
    ShowImage(nIndex);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    nID = GetItemID(nIndex);
    nStyle = GetButtonStyle(nIndex);
    iImage = nIndex >= 0 && nIndex < GetCount() ? m_pBar->actions().at(nIndex)->property(kImage).toInt() : -1;
    // A separator has no image property, which reads as 0 above and has to be turned into -1;
    // kImageByCommand is reported as -1 too.
    if ((nStyle & TBBS_SEPARATOR) || iImage < 0)
        iImage = -1;
}

BOOL CToolBar::SetImagesByCommand(UINT nIDResource)
{
    QSize size;
    std::vector<UINT> ids;
    std::vector<QImage> images;
    // Everything is read into locals before any button changes, and m_pImages keeps the bar's own
    // strip.
    if (!m_pBar || !ReadToolBarResource(nIDResource, size, ids) || !ReadImageStrip(nIDResource, size, images))
        return FALSE;
    // The resource's n-th button that is no separator has the n-th image.
    int image = 0;
    for (const UINT id : ids) {
        if (id == 0)
            continue;
        const int index = CommandToIndex(id);
        if (index >= 0 && image < static_cast<int>(images.size())) {
            QAction* a = m_pBar->actions().at(index);
            a->setProperty(kImage, kImageByCommand);
            a->setIcon(QIcon(QPixmap::fromImage(images[static_cast<std::size_t>(image)])));
        }
        // Advances even when the bar lacks the command, to stay in step with the resource: for ids
        // 10, 0, 20, 30 a bar holding only 30 takes image 2.
        ++image;
    }
    m_pBar->setIconSize(size);
    return TRUE;
}

void CToolBar::ShowImage(int nIndex)
{
    QAction* a = m_pBar->actions().at(nIndex);
    // A missing property would convert to 0, the first image, so it is told apart here.
    const int image = a->property(kImage).isValid() ? a->property(kImage).toInt() : -1;
    if (image >= 0 && image < static_cast<int>(m_pImages->images.size())) {
        a->setIcon(QIcon(QPixmap::fromImage(m_pImages->images[static_cast<std::size_t>(image)])));
        m_pBar->setIconSize(m_pImages->size);
    } else if (image != kImageByCommand) {
        // No such image, so no icon. Icons set by command are spared, or the pass in LoadBitmap
        // would wipe them.
        a->setIcon(QIcon());
    }
}

int CToolBar::GetCount() const
{
    // Being 0 before Create, this makes the callers' range checks also guard against a null
    // m_pBar.
    return m_pBar ? static_cast<int>(m_pBar->actions().size()) : 0;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    return IdOfAction(m_pBar->actions().at(nIndex));
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    // When several buttons share an id, the first one is found.
    for (int i = 0; i < GetCount(); ++i) {
        if (GetItemID(i) == nIDFind)
            return i;
    }
    return -1;
}

BOOL CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    m_pBar->actions().at(nIndex)->setText(QString::fromUtf8(lpszText ? lpszText : ""));
    return TRUE;
}

CString CToolBar::GetButtonText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return CString();
    const QByteArray text = m_pBar->actions().at(nIndex)->text().toUtf8();
    return CString(text.constData(), static_cast<int>(text.size()));
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    const QAction* a = m_pBar->actions().at(nIndex);
    // The property supplies the low word only; checked and disabled are taken from the action as
    // it is now, so changes by clicks or command updates show up.
    UINT style = a->property(kStyle).toUInt() & 0xFFFF;
    if (a->isChecked())
        style |= TBBS_CHECKED;
    if (!a->isEnabled())
        style |= TBBS_DISABLED;
    return style;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    QAction* a = m_pBar->actions().at(nIndex);
    a->setProperty(kStyle, nStyle & 0xFFFF);
    // Checkable goes before checked, since setChecked has no effect otherwise.
    a->setCheckable((nStyle & TBBS_CHECKBOX) != 0);
    a->setChecked((nStyle & TBBS_CHECKED) != 0);
    a->setEnabled((nStyle & TBBS_DISABLED) == 0);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    for (int i = 0; i < GetCount(); ++i) {
        QAction* a = m_pBar->actions().at(i);
        if (a->isSeparator())
            continue;
        // A new object for each button, so that one button's result can't carry over to the next.
        CToolCmdUI state(a);
        state.m_nID = IdOfAction(a);
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nIndexMax = static_cast<UINT>(GetCount());
        // The bar's own handlers first, then the frame's route.
        if (CWnd::OnCmdMsg(state.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr))
            continue;
        // Reached only when the bar has no handler of its own, so bDisableIfNoHndler never applies
        // to a button the bar answered for.
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}
