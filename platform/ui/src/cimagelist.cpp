/*
 * Stores equally sized ARGB images behind an HIMAGELIST handle and serves them to drawing code,
 * drag and drop and Qt item views. Bitmaps are cut into single images on the way in, and GetQImage
 * applies overlay, blend, mask and background to a copy on the way out. A list must be created
 * before images are added. One drag state is shared by all lists: BeginDrag fills it, DragEnter,
 * DragMove and DragLeave work only while it is active, and EndDrag empties it. Item views get a
 * delegate that holds lists weakly, so it shows nothing from a deleted one.
 */
#include <afx/cimagelist.h>

#include <afx/afxres.h>
#include <afx/cdc.h>
#include <afx/cgdiobject.h>
#include <afx/commctrl.h>
#include <afx/cwnd.h>

#include "imagelist_p.h"
#include "oledrag_p.h"
#include "qtconv_p.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QDrag>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <vector>

IMPLEMENT_DYNAMIC(CImageList, CObject)

struct CImageListData {
    // Back pointer to the list object, set to null on deletion. Code that still holds this data
    // must test it before use.
    CImageList* owner = nullptr;
    int cx = 0;
    int cy = 0;
    // Set by ILC_MASK. Without it Cut ignores mask bitmap and mask colour, and GetQImage does not
    // fill in the background.
    bool masked = false;
    COLORREF bkColor = CLR_NONE;
    std::vector<QImage> images; // ARGB32, transparent where the mask is
    // Image index plus one for each overlay number, so the zeroed array means that none is set.
    // Slot 0 is not used.
    std::array<int, 16> overlays{};
};

namespace {

// The data blocks whose addresses are valid handles now. FromHandle looks here before it reads
// through a handle.
std::set<const CImageListData*>& LiveLists()
{
    static std::set<const CImageListData*> live;
    return live;
}

// Cuts a strip into cx-wide images of the list's height; pixels of the mask
// colour, or white in the mask bitmap, become transparent.
std::vector<QImage> Cut(const CImageListData& d, const QImage& strip, const QImage* mask, COLORREF crMask)
{
    std::vector<QImage> out;
    // An empty result is how the callers learn that there was nothing to add.
    if (strip.isNull() || d.cx <= 0 || d.cy <= 0)
        return out;
    const QImage src = strip.convertToFormat(QImage::Format_ARGB32);
    const QImage m = mask ? mask->convertToFormat(QImage::Format_RGB32) : QImage();
    const QRgb key = crMask == CLR_NONE ? 0 : afxui::QColorOf(crMask).rgb();
    // Only whole images count: a strip 50 wide with cx 16 gives 3 images and the last 2 columns
    // are dropped.
    const int count = src.width() / d.cx;
    for (int i = 0; i < count; ++i) {
        QImage image(d.cx, d.cy, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Rows below the end of a short strip keep the transparent fill.
        for (int y = 0; y < d.cy && y < src.height(); ++y) {
            for (int x = 0; x < d.cx; ++x) {
                const int sx = i * d.cx + x;
                QRgb px = src.pixel(sx, y);
                if (d.masked) {
                    // A mask bitmap takes precedence over the colour. Pixels outside a smaller
                    // mask stay visible, and the colour is compared without its alpha byte.
                    const bool clear = mask ? (sx < m.width() && y < m.height() && qGray(m.pixel(sx, y)) > 127)
                                            : (crMask != CLR_NONE && (px & 0xFFFFFF) == (key & 0xFFFFFF));
                    if (clear)
                        px = 0;
                }
                image.setPixel(x, y, px);
            }
        }
        out.push_back(std::move(image));
    }
    return out;
}

// Gives a null image for a null bitmap or one without a pixmap, which Cut turns into an empty
// result.
QImage BitmapImage(CBitmap* pbm)
{
    QPixmap* p = pbm ? pbm->GetQPixmap() : nullptr;
    return p ? p->toImage() : QImage();
}

// The drag image and where it is shown.
struct DragState {
    CImageList list;
    // The point inside the image that is kept under pos.
    QPoint hotSpot;
    // In the coordinates of the lock window, or of the screen when there is none.
    QPoint pos;
    // Guarded pointers: Qt may destroy the window during a drag, and the label as its child goes
    // with it. Both then read as null.
    QPointer<QWidget> lock;
    QPointer<QLabel> label;
    bool dragging = false;
    bool shown = false;
    // The platform's drag loop shows the image beside the pointer (a screen
    // image of ours would lie under the pointer and take the drop).
    bool platformShows = false;
};

DragState& Drag()
{
    static DragState* state = new DragState; // lives to the end, like the desktop's one drag image
    return *state;
}

void PlaceDragLabel()
{
    DragState& d = Drag();
    if (!d.label)
        return;
    // Only a screen label gives way to the platform's image. A label inside a lock window stays
    // visible even while the platform shows its own.
    const bool bShow = d.shown && !(d.platformShows && !d.lock);
    // With pos (100, 50) and hot spot (4, 4) the label's corner goes to (96, 46).
    d.label->move(d.pos - d.hotSpot);
    d.label->setVisible(bShow);
    if (bShow)
        d.label->raise();
}

} // namespace

CImageList::CImageList() = default;

CImageList::~CImageList()
{
    DeleteImageList();
}

// The handle is only compared with known addresses until it is found, so a stale one gives null
// and is not dereferenced.
CImageList* CImageList::FromHandle(HIMAGELIST hImageList)
{
    const auto* data = reinterpret_cast<const CImageListData*>(hImageList);
    return data && LiveLists().count(data) ? data->owner : nullptr;
}

// The initial and grow counts are unused because the vector grows as needed.
BOOL CImageList::Create(int cx, int cy, UINT nFlags, int, int)
{
    // Checked before the old list is deleted, so a refused size leaves that list as it was.
    if (cx <= 0 || cy <= 0)
        return FALSE;
    DeleteImageList();
    m_data = std::make_shared<CImageListData>();
    m_data->owner = this;
    m_data->cx = cx;
    m_data->cy = cy;
    m_data->masked = (nFlags & ILC_MASK) != 0;
    // The handle is the address of the data block, which is what FromHandle casts back.
    m_hImageList = reinterpret_cast<HIMAGELIST>(m_data.get());
    LiveLists().insert(m_data.get());
    return TRUE;
}

// The image height is that of the bitmap, and a mask colour other than CLR_NONE makes the list
// masked. A bitmap narrower than cx is refused before the old list is touched.
BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(nBitmapID))
        return FALSE;
    const CSize size = bitmap.GetBitmapDimension();
    if (cx <= 0 || size.cx < cx)
        return FALSE;
    if (!Create(cx, size.cy, ILC_COLOR32 | (crMask != CLR_NONE ? ILC_MASK : 0), 0, nGrow))
        return FALSE;
    return Add(&bitmap, crMask) >= 0;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_data)
        return FALSE;
    // The handle must stop being valid before the block can be freed.
    LiveLists().erase(m_data.get());
    // A delegate may hold the block for a moment longer through its own shared pointer. It then
    // finds no owner and no images.
    m_data->owner = nullptr;
    m_data->images.clear();
    m_data.reset();
    m_hImageList = nullptr;
    return TRUE;
}

int CImageList::GetImageCount() const
{
    return m_data ? static_cast<int>(m_data->images.size()) : 0;
}

CSize CImageList::GetImageSize() const
{
    return m_data ? CSize(m_data->cx, m_data->cy) : CSize();
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
{
    // The count is 0 without data, so the range test also guards the uses of m_data below.
    if (!pImageInfo || nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    *pImageInfo = IMAGEINFO{};
    // Places the images in one row: image 2 of a 16 by 16 list is at left 32, top 0, right 48,
    // bottom 16.
    pImageInfo->rcImage = RECT{nImage * m_data->cx, 0, (nImage + 1) * m_data->cx, m_data->cy};
    return TRUE;
}

// Returns the index of the first image added, or -1. A strip of two images added to a list of
// three returns 3. Without a mask bitmap all pixels keep their own alpha.
int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    if (!m_data)
        return -1;
    const QImage mask = BitmapImage(pbmMask);
    std::vector<QImage> cut = Cut(*m_data, BitmapImage(pbmImage), pbmMask ? &mask : nullptr, CLR_NONE);
    if (cut.empty())
        return -1;
    const int first = GetImageCount();
    m_data->images.insert(m_data->images.end(), cut.begin(), cut.end());
    return first;
}

// As with a mask bitmap, but pixels of the colour crMask become transparent if the list is masked.
int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    if (!m_data)
        return -1;
    std::vector<QImage> cut = Cut(*m_data, BitmapImage(pbmImage), nullptr, crMask);
    if (cut.empty())
        return -1;
    const int first = GetImageCount();
    m_data->images.insert(m_data->images.end(), cut.begin(), cut.end());
    return first;
}

int CImageList::Add(HICON hIcon)
{
    if (!m_data)
        return -1;
    // The handle's numeric value serves as a resource id, so a handle without a matching resource
    // adds nothing and gives -1.
    const auto id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(hIcon));
    const ResourceEntry* entry = AfxFindResource(nullptr, static_cast<ResourceType>(14), id);
    QImage icon;
    if (!entry || !icon.loadFromData(entry->data, static_cast<int>(entry->size)))
        return -1;
    // Stretched to the list's size without keeping proportions, since GetImageSize must hold for
    // each image.
    icon = icon.convertToFormat(QImage::Format_ARGB32)
               .scaled(m_data->cx, m_data->cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_data->images.push_back(std::move(icon));
    return GetImageCount() - 1;
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask)
{
    if (nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    const QImage mask = BitmapImage(pbmMask);
    std::vector<QImage> cut = Cut(*m_data, BitmapImage(pbmImage), pbmMask ? &mask : nullptr, CLR_NONE);
    if (cut.empty())
        return FALSE;
    // Only the first image of the strip is used, even when the bitmap holds several.
    m_data->images[static_cast<std::size_t>(nImage)] = cut.front();
    return TRUE;
}

BOOL CImageList::Remove(int nImage)
{
    if (!m_data)
        return FALSE;
    // An index of -1 empties the list but keeps it, with its size and handle.
    if (nImage == -1) {
        m_data->images.clear();
        return TRUE;
    }
    if (nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    // Later images move down by one: after removing image 1, the former image 2 is image 1.
    m_data->images.erase(m_data->images.begin() + nImage);
    return TRUE;
}

// Returns the previous colour. CLR_NONE stands for no background and is also the answer when there
// is no list.
COLORREF CImageList::SetBkColor(COLORREF cr)
{
    if (!m_data)
        return CLR_NONE;
    const COLORREF old = m_data->bkColor;
    m_data->bkColor = cr;
    return old;
}

COLORREF CImageList::GetBkColor() const
{
    return m_data ? m_data->bkColor : CLR_NONE;
}

BOOL CImageList::SetOverlayImage(int nImage, int nOverlay)
{
    if (!m_data || nOverlay < 1 || nOverlay > 15 || nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    // Stored one higher so that image 0 can be an overlay: image 0 as overlay 1 puts 1 in slot 1.
    m_data->overlays[static_cast<std::size_t>(nOverlay)] = nImage + 1;
    return TRUE;
}

// Builds the picture in a fixed order: overlay, highlight blend, then either the mask or the
// background fill. Draw, the drag image and the item delegate get their pictures here. An index
// out of range gives a null image.
QImage CImageList::GetQImage(int nImage, UINT nStyle) const
{
    if (nImage < 0 || nImage >= GetImageCount())
        return QImage();
    const CImageListData& d = *m_data;
    // Painting detaches this copy, so the stored image is not altered.
    QImage image = d.images[static_cast<std::size_t>(nImage)];
    {
        // The inner block ends the painter before the image is read or returned.
        QPainter p(&image);
        // The overlay number sits in the bits from 8 up, so a style part of 0x0100 selects overlay
        // 1.
        const int overlay = static_cast<int>((nStyle & ILD_OVERLAYMASK) >> 8);
        if (overlay > 0 && d.overlays[static_cast<std::size_t>(overlay)] > 0)
            p.drawImage(0, 0, d.images[static_cast<std::size_t>(d.overlays[static_cast<std::size_t>(overlay)] - 1)]);
        // Selected and focused images blend with the highlight colour (50% and 25%).
        if (nStyle & (ILD_BLEND50 | ILD_BLEND25)) {
            // Without an application object there is no palette to ask, hence the fixed blue.
            QColor highlight = qApp ? QApplication::palette().color(QPalette::Highlight) : QColor(Qt::blue);
            highlight.setAlphaF((nStyle & ILD_BLEND50) ? 0.5f : 0.25f);
            // SourceAtop tints only where the image has pixels, so transparent areas stay
            // transparent.
            p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            p.fillRect(image.rect(), highlight);
        }
    }
    if (nStyle & ILD_MASK) {
        // The mask itself: black where the image is, white where it is transparent.
        QImage mask(image.size(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                mask.setPixel(x, y, qAlpha(image.pixel(x, y)) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        return mask;
    }
    // ILD_NORMAL fills transparent pixels with the background colour; a list
    // without a mask is drawn as it is.
    if (!(nStyle & ILD_TRANSPARENT) && d.bkColor != CLR_NONE && d.masked) {
        QImage filled(image.size(), QImage::Format_ARGB32);
        filled.fill(afxui::QColorOf(d.bkColor));
        // The temporary painter ends with this statement, before the picture is returned.
        QPainter(&filled).drawImage(0, 0, image);
        return filled;
    }
    return image;
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    const QImage image = GetQImage(nImage, nStyle);
    if (!pDC || image.isNull())
        return FALSE;
    return pDC->DrawQImage(pt.x, pt.y, image);
}

// Draws an item's icon and text into a new list of one image. The caller owns the list; null means
// no view, or a list that could not be created.
CImageList* afxui::MakeItemDragImage(QAbstractItemView* view, const QImage& icon, const QString& text)
{
    if (view == nullptr)
        return nullptr;
    const QFontMetrics metrics(view->font());
    constexpr int kGap = 2; // between the image and the text, and around the text
    const int iconWidth = icon.isNull() ? 0 : icon.width() + kGap;
    // With an icon 16 wide and text 40 wide: iconWidth is 18, the whole is 18 + 40 + 4 = 62, and
    // the text starts at 20.
    const int width = iconWidth + metrics.horizontalAdvance(text) + 2 * kGap;
    const int height = std::max(icon.isNull() ? 0 : icon.height(), metrics.height());
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(view->palette().color(QPalette::Base));
    {
        QPainter p(&image);
        if (!icon.isNull())
            p.drawImage(0, (height - icon.height()) / 2, icon);
        p.setFont(view->font());
        p.setPen(view->palette().color(QPalette::Text));
        p.drawText(QRect(iconWidth + kGap, 0, width - iconWidth - kGap, height), Qt::AlignLeft | Qt::AlignVCenter,
                   text);
    }
    auto list = std::make_unique<CImageList>();
    // Created without a mask, and the picture already has the list's size, so it goes in directly
    // without being cut.
    if (!list->Create(width, height, ILC_COLOR32, 1, 0))
        return nullptr;
    list->m_data->images.push_back(std::move(image));
    return list.release();
}

// ---------------------------------------------------------------------------
// The drag image

BOOL CImageList::BeginDrag(int nImage, CPoint ptHotSpot)
{
    // Copied before EndDrag, because this list may be the drag list itself, as handed out by
    // GetDragImage. A bad index also leaves a running drag alone.
    const QImage image = GetQImage(nImage, ILD_TRANSPARENT);
    if (image.isNull())
        return FALSE;
    // Ends an earlier drag first, since there is only one drag state. The label is not made until
    // DragEnter.
    EndDrag();
    DragState& d = Drag();
    d.list.Create(image.width(), image.height(), ILC_COLOR32 | ILC_MASK, 1, 0);
    d.list.m_data->images.push_back(image);
    d.hotSpot = QPoint(ptHotSpot.x, ptHotSpot.y);
    d.dragging = true;
    return TRUE;
}

// Returns the state to idle and can be called when no drag runs. platformShows is left alone;
// TakeDragImageBack clears it.
void CImageList::EndDrag()
{
    DragState& d = Drag();
    delete d.label.data();
    d.label.clear();
    d.lock.clear();
    d.list.DeleteImageList();
    d.dragging = false;
    d.shown = false;
}

BOOL CImageList::DragEnter(CWnd* pWndLock, CPoint point)
{
    DragState& d = Drag();
    if (!d.dragging)
        return FALSE;
    QWidget* lock = pWndLock ? pWndLock->GetWidget() : nullptr;
    // The label is kept while the window stays the same. It is built anew for another window, or
    // when the old window took it along on destruction.
    if (!d.label || d.lock != lock) {
        delete d.label.data();
        // Over a window: a child on top of it, so the window's picture shows it.
        auto* label = new QLabel(lock, lock ? Qt::Widget : Qt::ToolTip | Qt::FramelessWindowHint);
        // Mouse events must reach the windows below, not the picture under the pointer.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setPixmap(QPixmap::fromImage(d.list.GetQImage(0, ILD_TRANSPARENT)));
        label->resize(d.list.GetImageSize().cx, d.list.GetImageSize().cy);
        d.label = label;
        d.lock = lock;
    }
    d.pos = QPoint(point.x, point.y);
    d.shown = true;
    PlaceDragLabel();
    return TRUE;
}

BOOL CImageList::DragLeave(CWnd*)
{
    DragState& d = Drag();
    if (!d.dragging)
        return FALSE;
    // Only hides the label, so entering the same window again can reuse it.
    d.shown = false;
    PlaceDragLabel();
    return TRUE;
}

BOOL CImageList::DragMove(CPoint pt)
{
    DragState& d = Drag();
    if (!d.dragging)
        return FALSE;
    d.pos = QPoint(pt.x, pt.y);
    PlaceDragLabel();
    return TRUE;
}

BOOL CImageList::DragShowNolock(BOOL bShow)
{
    DragState& d = Drag();
    if (!d.dragging)
        return FALSE;
    d.shown = bShow != FALSE;
    PlaceDragLabel();
    return TRUE;
}

namespace afxui {

// Gives the image to Qt's drag and hides a screen label, so that the picture is not shown twice.
// Does nothing when no drag image is set.
void HandDragImageTo(QDrag& drag)
{
    DragState& d = Drag();
    if (!d.dragging || d.list.GetImageCount() == 0)
        return;
    drag.setPixmap(QPixmap::fromImage(d.list.GetQImage(0, ILD_TRANSPARENT)));
    drag.setHotSpot(d.hotSpot);
    d.platformShows = true;
    PlaceDragLabel();
}

// The counterpart of HandDragImageTo: a label that is still marked as shown becomes visible again.
void TakeDragImageBack()
{
    DragState& d = Drag();
    d.platformShows = false;
    PlaceDragLabel();
}

} // namespace afxui

// The returned list belongs to the drag state, so the caller must not delete it, and EndDrag
// empties it.
CImageList* CImageList::GetDragImage(LPPOINT lpPoint, LPPOINT lpPointHotSpot)
{
    DragState& d = Drag();
    if (!d.dragging)
        return nullptr;
    if (lpPoint)
        *lpPoint = POINT{d.pos.x(), d.pos.y()};
    if (lpPointHotSpot)
        *lpPointHotSpot = POINT{d.hotSpot.x(), d.hotSpot.y()};
    return &d.list;
}

// Either output pointer may be null. An unknown handle gives FALSE and writes nothing.
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy)
{
    CImageList* list = CImageList::FromHandle(himl);
    if (!list)
        return FALSE;
    if (cx)
        *cx = list->GetImageSize().cx;
    if (cy)
        *cy = list->GetImageSize().cy;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST himl)
{
    CImageList* list = CImageList::FromHandle(himl);
    return list ? list->GetImageCount() : 0;
}

// ---------------------------------------------------------------------------
// Item views

namespace {

constexpr const char* kDelegateName = "afxImageListDelegate";

// Adds list images to the items of a view while their text and other style come from the base
// class. A role of 0 for the selected image or the state means that the view has none.
class ImageListDelegate : public QStyledItemDelegate {
public:
    ImageListDelegate(QObject* parent, int imageRole, int selImageRole, int stateRole)
        : QStyledItemDelegate(parent),
          m_imageRole(imageRole),
          m_selImageRole(selImageRole),
          m_stateRole(stateRole)
    {
        setObjectName(QLatin1String(kDelegateName));
    }

    // Weak, so the view does not keep a list alive.
    std::weak_ptr<CImageListData> m_list;
    std::weak_ptr<CImageListData> m_stateList; // the state images, before the image

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // Runs first because it fills in the item's own decoration, which SetDecoration may then
        // replace.
        QStyledItemDelegate::initStyleOption(option, index);
        const std::shared_ptr<CImageListData> data = m_list.lock();
        const std::shared_ptr<CImageListData> states = m_stateList.lock();
        // The state image (bits 12 to 15 of the state, 0 none) stands before the image.
        const UINT stateImage = states && states->owner && m_stateRole && index.column() == 0
                                    ? (index.data(m_stateRole).toUInt() & INDEXTOSTATEIMAGEMASK(15)) >> 12
                                    : 0u;
        const QImage statePicture =
            stateImage ? states->owner->GetQImage(static_cast<int>(stateImage), ILD_TRANSPARENT) : QImage();
        if (!data || !data->owner) {
            if (!statePicture.isNull())
                SetDecoration(option, statePicture);
            return;
        }
        // Another column shows only an image it was given itself.
        if (index.column() != 0 && !index.data(m_imageRole).isValid())
            return;
        // The selected image applies to column 0 only. Other columns keep their normal image when
        // selected.
        const bool selected = option->state & QStyle::State_Selected;
        const QVariant chosen =
            selected && m_selImageRole && index.column() == 0 ? index.data(m_selImageRole) : index.data(m_imageRole);
        // An item given no image shows the first, as the desktop's controls do.
        const int image = chosen.isValid() ? chosen.toInt() : 0;
        const UINT overlay =
            m_stateRole && index.column() == 0 ? (index.data(m_stateRole).toUInt() & ILD_OVERLAYMASK) : 0u;
        // The same state value carries both numbers: 0x2100 means state image 2 and overlay 1. An
        // index outside the list gives a null picture, and then the state image stands alone.
        QImage picture = data->owner->GetQImage(image, ILD_TRANSPARENT | overlay);
        if (!statePicture.isNull() && !picture.isNull()) {
            // Side by side and aligned at the top: a 16 by 16 state image and a 32 by 32 image
            // give a picture of 48 by 32.
            QImage both(statePicture.width() + picture.width(), std::max(statePicture.height(), picture.height()),
                        QImage::Format_ARGB32_Premultiplied);
            both.fill(Qt::transparent);
            QPainter painter(&both);
            painter.drawImage(0, 0, statePicture);
            painter.drawImage(statePicture.width(), 0, picture);
            // Painting must end before the image is copied.
            painter.end();
            picture = both;
        } else if (picture.isNull()) {
            picture = statePicture;
        }
        if (!picture.isNull())
            SetDecoration(option, picture);
    }

    static void SetDecoration(QStyleOptionViewItem* option, const QImage& picture)
    {
        // The same picture selected or not: the view marks the selection behind it.
        QIcon icon;
        const QPixmap pixmap = QPixmap::fromImage(picture);
        icon.addPixmap(pixmap, QIcon::Normal);
        icon.addPixmap(pixmap, QIcon::Selected);
        icon.addPixmap(pixmap, QIcon::Active);
        option->icon = icon;
        option->features |= QStyleOptionViewItem::HasDecoration;
        // Uses the real picture size, so a state image joined to the item's image is not squeezed
        // into the view's icon size.
        option->decorationSize = picture.size();
    }

private:
    int m_imageRole;
    int m_selImageRole;
    int m_stateRole;
};

// The class has no Q_OBJECT macro, so dynamic_cast is needed to tell it from other delegates.
ImageListDelegate* DelegateOf(QAbstractItemView* view)
{
    return view ? dynamic_cast<ImageListDelegate*>(view->itemDelegate()) : nullptr;
}

} // namespace

// Returns the list shown before, or null if there was none or it was deleted. The roles are fixed
// when the delegate is first made; later calls for the same view reuse it and ignore theirs.
CImageList* afxui::SetViewImageList(QAbstractItemView* view, CImageList* pImageList, int imageRole, int selImageRole,
                                    int stateRole)
{
    if (!view)
        return nullptr;
    ImageListDelegate* delegate = DelegateOf(view);
    // Read before m_list is overwritten below.
    CImageList* previous = GetViewImageList(view);
    if (!delegate) {
        // A view does not own its delegate, so making the view the parent is what frees it.
        delegate = new ImageListDelegate(view, imageRole, selImageRole, stateRole);
        view->setItemDelegate(delegate);
    }
    delegate->m_list = pImageList ? pImageList->GetData() : nullptr;
    // Removing the list leaves the view's icon size unchanged.
    if (pImageList && pImageList->GetSafeHandle())
        view->setIconSize(QSize(pImageList->GetImageSize().cx, pImageList->GetImageSize().cy));
    // Item sizes depend on the pictures, so a repaint alone would not be enough.
    view->doItemsLayout();
    view->viewport()->update();
    return previous;
}

// Shares the delegate with SetViewImageList, and either may come first. The view's icon size is
// left alone.
CImageList* afxui::SetViewStateImageList(QAbstractItemView* view, CImageList* pImageList, int imageRole,
                                         int selImageRole, int stateRole)
{
    if (!view)
        return nullptr;
    ImageListDelegate* delegate = DelegateOf(view);
    CImageList* previous = GetViewStateImageList(view);
    if (!delegate) {
        delegate = new ImageListDelegate(view, imageRole, selImageRole, stateRole);
        view->setItemDelegate(delegate);
    }
    delegate->m_stateList = pImageList ? pImageList->GetData() : nullptr;
    view->doItemsLayout();
    view->viewport()->update();
    return previous;
}

CImageList* afxui::GetViewStateImageList(QAbstractItemView* view)
{
    ImageListDelegate* delegate = DelegateOf(view);
    const std::shared_ptr<CImageListData> data = delegate ? delegate->m_stateList.lock() : nullptr;
    return data ? data->owner : nullptr;
}

// Gives the list object that was set, found through its data, or null once that list is deleted.
CImageList* afxui::GetViewImageList(QAbstractItemView* view)
{
    ImageListDelegate* delegate = DelegateOf(view);
    const std::shared_ptr<CImageListData> data = delegate ? delegate->m_list.lock() : nullptr;
    return data ? data->owner : nullptr;
}
