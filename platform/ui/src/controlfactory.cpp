// The widgets behind window class names, their notifications to the parent
// window, and the per-widget properties (id, styles, text) the layer keeps.
#include "cwnd_p.h"
#include "ownerdraw_p.h"
#include "qtconv_p.h"
#include "wndhandle_p.h"

#include <afx/canimatectrl.h>
#include <afx/cdatetimectrl.h>
#include <afx/cipaddressctrl.h>
#include <afx/cbutton.h>
#include <afx/ccombobox.h>
#include <afx/commctrl.h>
#include <afx/cdc.h>
#include <afx/cedit.h>
#include <afx/clistbox.h>
#include <afx/clistctrl.h>
#include <afx/cprogressctrl.h>
#include <afx/cscrollbar.h>
#include <afx/cstatic.h>
#include <afx/ctabctrl.h>
#include <afx/ctreectrl.h>
#include <afx/cspinbuttonctrl.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeWidget>

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace afxui {

namespace {

// Names of dynamic properties, which live and die with the widget. The control id is not among
// them; it has its own table further down.
constexpr const char* kStyle = "afxStyle";
constexpr const char* kExStyle = "afxExStyle";
constexpr const char* kText = "afxText";
constexpr const char* kKind = "afxKind";

// Kinds of control, for the class of wrapper objects.
enum class Kind {
    // Has to keep the value 0: MakeWrapper reads a widget without a stored kind as 0 and wraps it
    // in a plain CWnd.
    Plain,
    Button,
    Edit,
    Static,
    Combo,
    ListBox,
    ScrollBar,
    ListView,
    TreeView,
    Tab,
    Progress,
    Spin,
    Slider,
    Animate,
    IpAddress,
    DateTime
};

// A plain window: painted by its object's OnPaint, keyboard focus on click.
class PlainWindow : public QWidget {
public:
    using QWidget::QWidget;
};

bool IsClass(const CString& name, const char* cls)
{
    return name.CompareNoCase(cls) == 0;
}

// Focus, clicks on notifying statics and control colours.
class ControlEvents : public QObject {
public:
    // Pass kNone for a focus code the control does not report and 0 for ctlColor if it asks for no
    // colours. The control is the QObject parent and so deletes this filter.
    ControlEvents(QWidget* control, UINT setFocus, UINT killFocus, UINT ctlColor)
        : QObject(control),
          m_control(control),
          m_setFocus(setFocus),
          m_killFocus(killFocus),
          m_ctlColor(ctlColor)
    {
        control->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_control)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            if (m_setFocus != kNone)
                NotifyCommand(m_control, m_setFocus);
            break;
        case QEvent::FocusOut:
            if (m_killFocus != kNone)
                NotifyCommand(m_control, m_killFocus);
            break;
        case QEvent::MouseButtonRelease:
            // The style is read at each event, so adding or removing SS_NOTIFY later takes effect
            // at once. A release outside the label, after dragging off it, is no click.
            if (qobject_cast<QLabel*>(m_control) && (StyleOf(m_control) & SS_NOTIFY) &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                m_control->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                NotifyCommand(m_control, STN_CLICKED);
            break;
        case QEvent::MouseButtonDblClick:
            if (qobject_cast<QLabel*>(m_control) && (StyleOf(m_control) & SS_NOTIFY))
                NotifyCommand(m_control, STN_DBLCLK);
            break;
        case QEvent::Paint:
            // The filter sees the paint event before the control does, so colours are asked for
            // afresh at each paint.
            if (m_ctlColor)
                ApplyControlColours();
            break;
        default: break;
        }
        // The filter only observes: the control still gets each event and handles it as usual.
        return false;
    }

    // 0 would not do as the mark for no code, because 0 is itself a notification code, BN_CLICKED
    // for one.
    static constexpr UINT kNone = 0xFFFFFFFF;

private:
    // Asks the parent (then the control itself, reflected) for colours, as WM_CTLCOLOR* does.
    void ApplyControlColours()
    {
        const HWND target = NotifyTarget(m_control);
        CWnd* parent = target ? PermanentOf(target) : nullptr;
        const HWND self = RegisterWidget(m_control);
        CWnd* own = PermanentOf(self);
        if (!parent && !own)
            return;
        CDC dc;
        // A marker that lets the code below tell a handler that set a text colour from one that
        // left it alone.
        dc.SetTextColor(CLR_INVALID);
        LRESULT brush = 0;
        if (parent)
            brush = parent->SendMessage(m_ctlColor, reinterpret_cast<WPARAM>(&dc), reinterpret_cast<LPARAM>(self));
        // The control's own object is asked only if the parent returned no brush. The subtraction
        // turns the message into its CTLCOLOR_ type: WM_CTLCOLORSTATIC is 0x138 and
        // WM_CTLCOLORMSGBOX 0x132, which gives 6, CTLCOLOR_STATIC.
        if (!brush && own)
            own->OnChildNotify(WM_CTLCOLOR, reinterpret_cast<WPARAM>(&dc), m_ctlColor - WM_CTLCOLORMSGBOX, &brush);
        QPalette pal = m_control->palette();
        const COLORREF text = dc.GetTextColor();
        if (text != CLR_INVALID) {
            const QColor c(GetRValue(text), GetGValue(text), GetBValue(text));
            pal.setColor(QPalette::WindowText, c);
            pal.setColor(QPalette::Text, c);
            pal.setColor(QPalette::ButtonText, c);
        }
        // Without a brush object, or with one that paints nothing, the background part of the
        // palette is left as it is.
        if (CGdiObject* obj = CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(brush));
            obj && obj->GetQBrush().style() != Qt::NoBrush) {
            pal.setBrush(QPalette::Window, obj->GetQBrush());
            pal.setBrush(QPalette::Base, obj->GetQBrush());
            m_control->setAutoFillBackground(true);
        }
        // The comparison ends the cycle: setting a palette causes a paint, which comes back here.
        // With unchanged colours the second pass sets nothing; without the test each paint would
        // bring on the next.
        if (pal != m_control->palette())
            m_control->setPalette(pal); // schedules one more paint with the new colours
    }

    QWidget* m_control;
    UINT m_setFocus;
    UINT m_killFocus;
    UINT m_ctlColor;
};

// Win32 radio groups: from a WS_GROUP control to the next one, in creation order.
void UncheckGroupSiblings(QAbstractButton* button)
{
    QWidget* parent = button->parentWidget();
    if (!parent)
        return;
    QList<QWidget*> siblings;
    for (QObject* o : parent->children()) {
        // Top-level windows can share the parent too, but they are not controls of its radio
        // groups.
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
            siblings.push_back(w);
    }
    qsizetype index = siblings.indexOf(button);
    qsizetype first = index;
    while (first > 0 && !(StyleOf(siblings[first]) & WS_GROUP))
        --first;
    for (qsizetype i = first; i < siblings.size(); ++i) {
        if (i > first && (StyleOf(siblings[i]) & WS_GROUP))
            break;
        auto* radio = qobject_cast<QRadioButton*>(siblings[i]);
        // Radios without the automatic style are skipped, since their owner sets them.
        if (radio && radio != button && (StyleOf(radio) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            radio->setChecked(false);
    }
}

QWidget* CreateButton(DWORD style, const QString& text, QWidget* parent)
{
    // The button type is a number within the masked bits, not a set of flags, so it is compared as
    // a whole and never tested bit by bit.
    const DWORD type = style & BS_TYPEMASK;
    switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
        auto* box = new QCheckBox(text, parent);
        box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        const bool automatic = type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE;
        // Qt has already changed the state when clicked arrives. An unchecked BS_CHECKBOX box is
        // Checked at this point, goes back to Unchecked, and only then does the parent hear
        // BN_CLICKED and decide. The blocker keeps the undo from sending signals of its own.
        QObject::connect(box, &QCheckBox::clicked, box, [box, automatic] {
            if (!automatic) {
                // A plain check box changes only when its owner sets it.
                const QSignalBlocker block(box);
                box->setCheckState(box->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            }
            NotifyCommand(box, BN_CLICKED);
        });
        return box;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        auto* radio = new QRadioButton(text, parent);
        // Qt's own exclusivity covers all radio buttons of one parent, whereas groups here end at
        // WS_GROUP, so UncheckGroupSiblings does that work.
        radio->setAutoExclusive(false);
        const bool automatic = type == BS_AUTORADIOBUTTON;
        QObject::connect(radio, &QRadioButton::clicked, radio, [radio, automatic] {
            if (automatic) {
                // With exclusivity off, a click on a radio that is already on would switch it off;
                // this turns it on again.
                radio->setChecked(true);
                UncheckGroupSiblings(radio);
            } else {
                const QSignalBlocker block(radio);
                radio->setChecked(!radio->isChecked());
            }
            // Sent last, so that a parent reading the group in its handler finds the final state.
            NotifyCommand(radio, BN_CLICKED);
        });
        return radio;
    }
    case BS_GROUPBOX: {
        auto* group = new QGroupBox(text, parent);
        // The controls a group box surrounds are often its siblings, not its children, so it must
        // let the mouse through to them.
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        return group;
    }
    default: {
        auto* button = new QPushButton(text, parent);
        // Qt makes push buttons in a QDialog take Enter when they have focus; here only the
        // BS_DEFPUSHBUTTON style makes a default button.
        button->setAutoDefault(false);
        button->setDefault(type == BS_DEFPUSHBUTTON);
        QObject::connect(button, &QPushButton::clicked, button, [button] { NotifyCommand(button, BN_CLICKED); });
        if (type == BS_OWNERDRAW)
            InstallOwnerDraw(button);
        return button;
    }
    }
}

// A multiline edit's mouse buttons land on its viewport, which its window
// never sees: a double click there is the edit window's WM_LBUTTONDBLCLK
// first (at the point in the edit's coordinates); a handler that takes it
// keeps the edit's own double-click handling from it.
class EditViewportDoubleClicks : public QObject {
public:
    explicit EditViewportDoubleClicks(QPlainTextEdit* edit) : QObject(edit), m_edit(edit), m_viewport(edit->viewport())
    {
        m_viewport->installEventFilter(this);
    }

    // The viewport is kept from the start: while the edit is being
    // destroyed its viewport still sends events here, and the edit is no
    // longer a scroll area to ask.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick || watched != m_viewport)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // The handler may destroy the edit, and this object with it, so the code after the
        // dispatch relies on this local guard alone.
        QPointer<QWidget> alive(m_edit);
        if (DispatchMouseButton(m_edit, mouse, m_viewport->mapTo(m_edit, mouse->position().toPoint())))
            return true;
        // If the edit is gone, the event is reported as handled, which stops Qt from delivering it
        // to the deleted viewport.
        return !alive;
    }

private:
    QPlainTextEdit* m_edit;
    QWidget* m_viewport;
};

// An edit's text changed (typed or set): the parent hears EN_UPDATE, as
// before the window system shows the new text, then EN_CHANGE.
void NotifyEditChanged(QWidget* edit)
{
    const QPointer<QWidget> alive(edit);
    NotifyCommand(edit, EN_UPDATE);
    if (alive) // the parent may have closed the window around the edit
        NotifyCommand(edit, EN_CHANGE);
}

// Both kinds of edit get their text in the constructor, before the change signal is connected.
// Creation thus sends no EN_CHANGE, which would reach the parent before the control has its id.
QWidget* CreateEdit(DWORD style, const QString& text, QWidget* parent)
{
    if (style & ES_MULTILINE) {
        auto* edit = new QPlainTextEdit(text, parent);
        edit->setReadOnly(style & ES_READONLY);
        // Either horizontal style means that long lines run on; without them lines wrap at the
        // widget's width.
        edit->setLineWrapMode((style & (WS_HSCROLL | ES_AUTOHSCROLL)) ? QPlainTextEdit::NoWrap
                                                                      : QPlainTextEdit::WidgetWidth);
        // Tab moves to the next control instead of entering a tab character into the text.
        edit->setTabChangesFocus(true);
        // Scroll bars only where the style asks for them, as a multiline
        // edit of the window system shows them.
        edit->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] { NotifyEditChanged(edit); });
        new EditViewportDoubleClicks(edit); // owned by the edit
        return edit;
    }
    auto* edit = new QLineEdit(text, parent);
    edit->setReadOnly(style & ES_READONLY);
    if (style & ES_PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    if (style & ES_CENTER)
        edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    else if (style & ES_RIGHT)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The validator filters what is typed or inserted. Text set through SetTextOf uses setText,
    // which is not validated, so code can still put other characters in.
    if (style & ES_NUMBER)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    if (!(style & WS_BORDER))
        edit->setFrame(false);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { NotifyEditChanged(edit); });
    return edit;
}

QWidget* CreateStatic(DWORD style, const QString& text, QWidget* parent)
{
    // As with buttons, the type is one number, so it is compared for equality; the flags outside
    // the mask are tested separately.
    const DWORD type = style & SS_TYPEMASK;
    if (type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT || type == SS_ETCHEDFRAME || type == SS_BLACKFRAME ||
        type == SS_GRAYFRAME || type == SS_WHITEFRAME || type == SS_BLACKRECT || type == SS_GRAYRECT ||
        type == SS_WHITERECT) {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(type == SS_ETCHEDHORZ   ? QFrame::HLine
                             : type == SS_ETCHEDVERT ? QFrame::VLine
                                                     : QFrame::Box);
        // Among the types let in here, the etched ones have the highest values, so one comparison
        // separates them from the plain frames and rectangles.
        frame->setFrameShadow(type >= SS_ETCHEDHORZ ? QFrame::Sunken : QFrame::Plain);
        return frame;
    }
    auto* label = new QLabel(parent);
    Qt::Alignment align = Qt::AlignTop;
    if (type == SS_CENTER)
        align = Qt::AlignTop | Qt::AlignHCenter;
    else if (type == SS_RIGHT)
        align = Qt::AlignTop | Qt::AlignRight;
    else
        align = Qt::AlignTop | Qt::AlignLeft;
    if (style & SS_CENTERIMAGE)
        align = (align & ~Qt::AlignTop) | Qt::AlignVCenter;
    label->setAlignment(align);
    // Other text types, such as SS_LEFTNOWORDWRAP, stay on one line.
    label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    if (style & SS_SUNKEN)
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Picture statics show no text. For the others the access key marker is removed, so "&Name:"
    // appears as "Name:", unless SS_NOPREFIX makes the ampersand ordinary text.
    if (type != SS_ICON && type != SS_BITMAP)
        label->setText((style & SS_NOPREFIX) ? text : StripMnemonic(text));
    return label;
}

// A combo box that tells its owner before its list drops down (the owner
// may fill it then) and after the list closed.
class NotifyingCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override
    {
        NotifyCommand(this, CBN_DROPDOWN);
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        NotifyCommand(this, CBN_CLOSEUP);
    }
};

QWidget* CreateCombo(DWORD style, QWidget* parent)
{
    auto* combo = new NotifyingCombo(parent);
    // The two low bits hold the combo type as a number: 1 is CBS_SIMPLE, 2 CBS_DROPDOWN and 3
    // CBS_DROPDOWNLIST, the last of which gets no edit field.
    const DWORD type = style & 0x3;
    combo->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
    // Otherwise pressing Enter in the edit field would add the typed text to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(12);
    // The activated signal comes from the user's choice only, so code that sets the current index
    // causes no CBN_SELCHANGE.
    QObject::connect(combo, &QComboBox::activated, combo, [combo] { NotifyCommand(combo, CBN_SELCHANGE); });
    if (QLineEdit* edit = combo->lineEdit()) {
        // textEdited is likewise limited to editing and stays silent for setText. A combo that is
        // not editable has no line edit and sends neither notice.
        QObject::connect(edit, &QLineEdit::textEdited, combo, [combo] {
            NotifyCommand(combo, CBN_EDITUPDATE);
            NotifyCommand(combo, CBN_EDITCHANGE);
        });
    }
    return combo;
}

QWidget* CreateListBox(DWORD style, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    // The order decides when several styles are set: extended selection wins over multiple, and
    // both win over LBS_NOSEL.
    if (style & LBS_EXTENDEDSEL)
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (style & LBS_MULTIPLESEL)
        list->setSelectionMode(QAbstractItemView::MultiSelection);
    else if (style & LBS_NOSEL)
        list->setSelectionMode(QAbstractItemView::NoSelection);
    else
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets the view measure one item and use that size for all, which holds only as long as the
    // items are equally high.
    list->setUniformItemSizes(true);
    // Without LBS_NOTIFY the parent hears nothing of selections or double clicks. The selection
    // signal also fires for changes made in code, which is how a scripted Select on a list reaches
    // the parent.
    if (style & LBS_NOTIFY) {
        QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                         [list] { NotifyCommand(list, LBN_SELCHANGE); });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, [list] { NotifyCommand(list, LBN_DBLCLK); });
    }
    return list;
}

// Turns slider actions into WM_VSCROLL or WM_HSCROLL for the notify target, with the slider's
// handle in lParam. The vertical code names serve both directions, because SB_LINEDOWN and
// SB_LINERIGHT, for example, have the same value.
void WireScroll(QAbstractSlider* slider, bool vertical)
{
    QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [slider, vertical](int action) {
        UINT code = SB_ENDSCROLL;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
        default: return;
        }
        const HWND target = NotifyTarget(slider);
        // While actionTriggered is being handled, sliderPosition already has the new position but
        // value() still has the old one. The message holds 16 bits of it: 70000 would arrive as
        // 4464.
        const int pos = slider->sliderPosition();
        ::SendMessage(target, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                      reinterpret_cast<LPARAM>(RegisterWidget(slider)));
    });
    // The end of a drag sends two messages in this order: the final position first, then
    // SB_ENDSCROLL, which carries position 0.
    QObject::connect(slider, &QAbstractSlider::sliderReleased, slider, [slider, vertical] {
        const HWND target = NotifyTarget(slider);
        const LPARAM self = reinterpret_cast<LPARAM>(RegisterWidget(slider));
        ::SendMessage(target, vertical ? WM_VSCROLL : WM_HSCROLL,
                      MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(slider->sliderPosition())), self);
        ::SendMessage(target, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), self);
    });
}

} // namespace

std::unique_ptr<CWnd> MakeWrapper(const QWidget* widget)
{
    // The wrapper has the class of the control, so that the classic
    // (CEdit*)GetDlgItem(id) cast names an object of that type.
    const QVariant kind = widget ? widget->property(kKind) : QVariant();
    // The number is the one CreateControlWidget stored, so a new Kind needs an entry both there
    // and here. Null widgets and widgets made elsewhere have no kind and fall to CWnd.
    switch (static_cast<Kind>(kind.isValid() ? kind.toInt() : 0)) {
    case Kind::Button: return std::make_unique<CButton>();
    case Kind::Edit: return std::make_unique<CEdit>();
    case Kind::Static: return std::make_unique<CStatic>();
    case Kind::Combo: return std::make_unique<CComboBox>();
    case Kind::ListBox: return std::make_unique<CListBox>();
    case Kind::ScrollBar: return std::make_unique<CScrollBar>();
    case Kind::ListView: return std::make_unique<CListCtrl>();
    case Kind::TreeView: return std::make_unique<CTreeCtrl>();
    case Kind::Tab: return std::make_unique<CTabCtrl>();
    case Kind::Progress: return std::make_unique<CProgressCtrl>();
    case Kind::Spin: return std::make_unique<CSpinButtonCtrl>();
    case Kind::Slider: return std::make_unique<CSliderCtrl>();
    case Kind::Animate: return std::make_unique<CAnimateCtrl>();
    case Kind::IpAddress: return std::make_unique<CIPAddressCtrl>();
    case Kind::DateTime: return std::make_unique<CDateTimeCtrl>();
    default: return std::make_unique<CWnd>();
    }
}

// Gives 0 for a null widget and for one whose style was never set.
DWORD StyleOf(const QWidget* widget)
{
    const QVariant v = widget ? widget->property(kStyle) : QVariant();
    return v.isValid() ? v.value<DWORD>() : 0;
}

namespace {
// Counts style writes across all widgets, so whoever keeps something derived from styles can
// compare stamps to learn whether any style has changed since.
std::atomic<unsigned> g_styleStamp{1};
}

unsigned StyleStamp()
{
    // Relaxed order is enough for a bare counter; it does not make the property itself readable
    // from another thread.
    return g_styleStamp.load(std::memory_order_relaxed);
}

// Style changes have to go through here: setting the property directly would leave the stamp, and
// whatever is compared with it, out of date.
void SetStyleOf(QWidget* widget, DWORD style)
{
    widget->setProperty(kStyle, QVariant::fromValue<DWORD>(style));
    g_styleStamp.fetch_add(1, std::memory_order_relaxed);
}

DWORD ExStyleOf(const QWidget* widget)
{
    const QVariant v = widget ? widget->property(kExStyle) : QVariant();
    return v.isValid() ? v.value<DWORD>() : 0;
}

// Extended styles do not move the style stamp.
void SetExStyleOf(QWidget* widget, DWORD exStyle)
{
    widget->setProperty(kExStyle, QVariant::fromValue<DWORD>(exStyle));
}

namespace {

// Each widget's control id, until the widget is destroyed. Every notice a
// control sends its parent names it: a dynamic property took some 2,800
// instructions a look-up (the class's own properties searched by name
// first).
struct IdTable {
    // Guards ids; the functions below hold it only around their table access.
    std::mutex mutex;
    std::unordered_map<const QWidget*, int> ids;
};

IdTable& Ids()
{
    static IdTable* table = new IdTable; // outlives every widget, including those Qt deletes at exit
    return *table;
}

// Tells a widget whose id was set to 0 from one that has none, since IdOf returns 0 for both.
bool HasId(const QWidget* widget)
{
    IdTable& t = Ids();
    std::lock_guard lock(t.mutex);
    return t.ids.contains(widget);
}

} // namespace

int IdOf(const QWidget* widget)
{
    if (!widget)
        return 0;
    IdTable& t = Ids();
    std::lock_guard lock(t.mutex);
    const auto it = t.ids.find(widget);
    return it == t.ids.end() ? 0 : it->second;
}

void SetIdOf(QWidget* widget, int nID)
{
    IdTable& t = Ids();
    {
        std::lock_guard lock(t.mutex);
        // One look-up inserts or finds. For a widget already in the table the id is replaced and
        // the function returns, so the clean-up below is connected once per widget.
        const auto [it, bNew] = t.ids.try_emplace(widget, nID);
        if (!bNew) {
            it->second = nID;
            return;
        }
    }
    // Removes the entry when the widget dies; otherwise a new widget at the same address would
    // inherit the old id. The captured pointer serves only as a key here and is not dereferenced.
    QObject::connect(widget, &QObject::destroyed, [widget] {
        IdTable& table = Ids();
        std::lock_guard lock(table.mutex);
        table.ids.erase(widget);
    });
}

// With duplicate ids the first match wins, and a direct child comes before anything deeper. The
// root must not be null.
QWidget* FindChildById(const QWidget* root, int nID)
{
    // Direct children first (dialog items), then deeper ones.
    const auto direct = root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : direct) {
        // HasId matters when 0 is looked for: IdOf alone would match the first widget that never
        // got an id.
        if (IdOf(w) == nID && HasId(w))
            return w;
    }
    const auto all = root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (w->isWindow())
            continue;
        if (IdOf(w) == nID && HasId(w))
            return w;
    }
    return nullptr;
}

// Drops single ampersands and turns a pair into one: "Save && E&xit" becomes "Save & Exit". An
// ampersand at the very end is dropped as well.
QString StripMnemonic(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QChar('&')) {
            if (i + 1 < text.size() && text[i + 1] == QChar('&')) {
                out += QChar('&');
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

// The order of tests matters. Edits, buttons and combo boxes are asked directly, because the user
// may have changed them; only then comes the stored text, ahead of a group's title or a label's
// text, since what a label shows may have lost its ampersands. The widget must not be null.
CString TextOf(const QWidget* widget)
{
    QString text;
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        text = edit->text();
    else if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        text = plain->toPlainText().replace(QChar('\n'), QStringLiteral("\r\n"));
    else if (auto* rich = qobject_cast<const QTextEdit*>(widget))
        text = rich->toPlainText().replace(QChar('\n'), QStringLiteral("\r\n"));
    else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (auto* combo = qobject_cast<const QComboBox*>(widget))
        text = combo->currentText();
    else if (widget->property(kText).isValid())
        text = widget->property(kText).toString();
    else if (auto* group = qobject_cast<const QGroupBox*>(widget))
        text = group->title();
    else if (auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (qobject_cast<const QDockWidget*>(widget))
        text = widget->windowTitle(); // a control bar's title, docked or floating
    else if (widget->isWindow())
        text = widget->windowTitle();
    // The length is counted in UTF-8 bytes, not characters, and is passed explicitly. Line ends
    // count double in multiline text: "a\nb" becomes "a\r\nb", four bytes.
    const QByteArray bytes = text.toUtf8();
    return CString(bytes.constData(), static_cast<int>(bytes.size()));
}

// Counterpart of TextOf, with the same order of widget types, so that text set here is read back
// from the same place.
void SetTextOf(QWidget* widget, const CString& value)
{
    const QString text = afxui::QText(value);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
        // setText leaves the cursor at the end, so a long text would show its tail; this brings
        // the beginning into view.
        edit->setCursorPosition(0);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        // Undoes the line end conversion of TextOf, because Qt's plain text uses a lone line feed.
        plain->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
        rich->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // A combo without an edit field ignores the text; its content changes by choosing an item.
        if (combo->isEditable())
            combo->setEditText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        widget->setProperty(kText, text);
        group->setTitle(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        // Keeps the full text with its ampersands, so that TextOf returns what was set and not
        // what is displayed.
        widget->setProperty(kText, text);
        // A label with a buddy shows its access key; others show the text without markers.
        label->setText((StyleOf(widget) & SS_NOPREFIX) || label->buddy() ? text : StripMnemonic(text));
    } else if (qobject_cast<QDockWidget*>(widget)) {
        widget->setWindowTitle(text);
    } else {
        widget->setProperty(kText, text);
        if (widget->isWindow())
            widget->setWindowTitle(StripMnemonic(text));
        // A plain window may draw its text itself, so it has to be painted again.
        widget->update();
    }
}

// Builds the widget for a window class, then gives every kind the same bookkeeping: kind, id,
// styles, event filter and handle. Returns null for an unknown class, before any of that is done.
// A parent, if given, owns the widget; without one the caller has to see to its lifetime.
QWidget* CreateControlWidget(const CString& className, DWORD style, DWORD exStyle, const CString& text, QWidget* parent,
                             UINT nID)
{
    const QString qtext = afxui::QText(text);
    QWidget* widget = nullptr;
    UINT setFocus = ControlEvents::kNone;
    UINT killFocus = ControlEvents::kNone;
    UINT ctlColor = 0;
    if (IsClass(className, "BUTTON")) {
        widget = CreateButton(style, qtext, parent);
        if (style & BS_NOTIFY) {
            setFocus = BN_SETFOCUS;
            killFocus = BN_KILLFOCUS;
        }
        // Push buttons ask for colours with the button message; from BS_CHECKBOX upwards the types
        // ask as statics, since their text stands on the dialog's background.
        ctlColor = (style & BS_TYPEMASK) == BS_GROUPBOX || (style & BS_TYPEMASK) >= BS_CHECKBOX ? WM_CTLCOLORSTATIC
                                                                                                : WM_CTLCOLORBTN;
    } else if (IsClass(className, "EDIT")) {
        widget = CreateEdit(style, qtext, parent);
        setFocus = EN_SETFOCUS;
        killFocus = EN_KILLFOCUS;
        // Settled at creation: an edit made read-only later goes on asking with WM_CTLCOLOREDIT.
        ctlColor = (style & ES_READONLY) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    } else if (IsClass(className, "STATIC")) {
        widget = CreateStatic(style, qtext, parent);
        ctlColor = WM_CTLCOLORSTATIC;
    } else if (IsClass(className, "COMBOBOX") || IsClass(className, WC_COMBOBOXEX)) {
        // ctlColor stays 0 from here on for the remaining classes, so they never ask the parent
        // for colours.
        widget = CreateCombo(style, parent);
        setFocus = CBN_SETFOCUS;
        killFocus = CBN_KILLFOCUS;
    } else if (IsClass(className, "LISTBOX")) {
        widget = CreateListBox(style, parent);
        if (style & LBS_NOTIFY) {
            setFocus = LBN_SETFOCUS;
            killFocus = LBN_KILLFOCUS;
        }
    } else if (IsClass(className, "SCROLLBAR")) {
        auto* bar = new QScrollBar((style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        WireScroll(bar, (style & SBS_VERT) != 0);
        widget = bar;
    } else if (IsClass(className, WC_LISTVIEW)) {
        widget = CListCtrl::CreateWidget(style, parent);
    } else if (IsClass(className, WC_TREEVIEW)) {
        widget = CTreeCtrl::CreateWidget(style, parent);
    } else if (IsClass(className, WC_TABCONTROL)) {
        auto* tabs = new QTabBar(parent);
        tabs->setDrawBase(true);
        tabs->setExpanding(false);
        QObject::connect(tabs, &QTabBar::currentChanged, tabs, [tabs] {
            NMHDR nm{};
            NotifyParent(tabs, nm, TCN_SELCHANGING);
            NMHDR nm2{};
            NotifyParent(tabs, nm2, TCN_SELCHANGE);
        });
        widget = tabs;
    } else if (IsClass(className, PROGRESS_CLASS)) {
        auto* bar = new QProgressBar(parent);
        // The classic control starts with this range too, so callers that never set one can count
        // in percent.
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        bar->setOrientation((style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        widget = bar;
    } else if (IsClass(className, UPDOWN_CLASS)) {
        widget = CSpinButtonCtrl::CreateWidget(style, parent);
    } else if (IsClass(className, TRACKBAR_CLASS)) {
        auto* slider = new QSlider((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        slider->setRange(0, 100);
        if (!(style & TBS_NOTICKS))
            slider->setTickPosition(QSlider::TicksBelow);
        WireScroll(slider, (style & TBS_VERT) != 0);
        widget = slider;
    } else if (IsClass(className, ANIMATE_CLASS)) {
        widget = CAnimateCtrl::CreateWidget(style, parent);
    } else if (IsClass(className, WC_IPADDRESS)) {
        widget = CIPAddressCtrl::CreateWidget(style, parent);
    } else if (IsClass(className, DATETIMEPICK_CLASS)) {
        widget = CDateTimeCtrl::CreateWidget(style, parent);
    } else if (IsClass(className, "RichEdit20A") || IsClass(className, "RICHEDIT") ||
               IsClass(className, "RichEdit20W")) {
        widget = CreateRichEditWidget(style, qtext, parent);
    } else if (!IsPlainClass(className)) {
        return nullptr; // no such class: never a silent plain window
    } else {
        auto* plain = new PlainWindow(parent);
        // Only a child window takes focus by click or Tab; a top-level plain window keeps Qt's
        // default policy.
        if (parent)
            plain->setFocusPolicy(Qt::StrongFocus);
        plain->setProperty(kText, qtext);
        widget = plain;
    }
    // A class that none of the tests matches stays Plain. MakeWrapper later picks the C++ class by
    // this value, which is why it has to agree with the widget made above.
    Kind kind = Kind::Plain;
    if (IsClass(className, "BUTTON"))
        kind = Kind::Button;
    else if (IsClass(className, "EDIT"))
        kind = Kind::Edit;
    else if (IsClass(className, "STATIC"))
        kind = Kind::Static;
    else if (IsClass(className, "COMBOBOX") || IsClass(className, WC_COMBOBOXEX))
        kind = Kind::Combo;
    else if (IsClass(className, "LISTBOX"))
        kind = Kind::ListBox;
    else if (IsClass(className, "SCROLLBAR"))
        kind = Kind::ScrollBar;
    else if (IsClass(className, WC_LISTVIEW))
        kind = Kind::ListView;
    else if (IsClass(className, WC_TREEVIEW))
        kind = Kind::TreeView;
    else if (IsClass(className, WC_TABCONTROL))
        kind = Kind::Tab;
    else if (IsClass(className, PROGRESS_CLASS))
        kind = Kind::Progress;
    else if (IsClass(className, UPDOWN_CLASS))
        kind = Kind::Spin;
    else if (IsClass(className, TRACKBAR_CLASS))
        kind = Kind::Slider;
    else if (IsClass(className, ANIMATE_CLASS))
        kind = Kind::Animate;
    else if (IsClass(className, WC_IPADDRESS))
        kind = Kind::IpAddress;
    else if (IsClass(className, DATETIMEPICK_CLASS))
        kind = Kind::DateTime;
    widget->setProperty(kKind, static_cast<int>(kind));
    // Qt reports mouse moves without a pressed button only when tracking is on, whereas
    // WM_MOUSEMOVE is expected either way.
    widget->setMouseTracking(true);
    // Templates store ids in 16 bits, so the id -1 of a static arrives as 0xFFFF: as a short that
    // is -1 again, and -1 is stored. An id such as 1001 passes unchanged.
    SetIdOf(widget, static_cast<int>(static_cast<short>(nID)) == -1 ? -1 : static_cast<int>(nID));
    SetStyleOf(widget, style);
    SetExStyleOf(widget, exStyle);
    // A filter is installed only where there is something to report; labels always get one because
    // of their click notices.
    if (setFocus != ControlEvents::kNone || killFocus != ControlEvents::kNone || ctlColor ||
        qobject_cast<QLabel*>(widget))
        new ControlEvents(widget, setFocus, killFocus, ctlColor);
    // Comes last, so the handle is registered for a widget that already has its kind, id and
    // styles.
    RegisterWidget(widget);
    return widget;
}

} // namespace afxui
