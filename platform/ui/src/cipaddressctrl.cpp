/*
 * Implements an IP address control as four small line edits with dots between them. Typing goes
 * through the event filter and the edit signals, which move the focus, update the window text and
 * tell the parent. The control's methods write the fields directly and then call SyncText, without
 * notifying. The text property mirrors the fields in both directions, and a flag keeps the two
 * from triggering each other.
 */
#include <afx/cipaddressctrl.h>

#include "cwnd_p.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <array>

IMPLEMENT_DYNAMIC(CIPAddressCtrl, CWnd)

namespace {

// The window text lives in the layer's text property ("afxText"), so that
// GetWindowText and SetWindowText read and write "a.b.c.d".
constexpr const char* kTextProperty = "afxText";

class IpAddressWidget : public QWidget {
public:
    explicit IpAddressWidget(QWidget* parent) : QWidget(parent)
    {
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(2, 0, 2, 0);
        layout->setSpacing(0);
        for (int i = 0; i < 4; ++i) {
            auto* field = new QLineEdit(this);
            field->setFrame(false);
            field->setAlignment(Qt::AlignCenter);
            field->setMaxLength(3);
            // Accepts any number of three digits while typing. The field's own range is applied on
            // leaving it, in Leave.
            field->setValidator(new QIntValidator(0, 999, field));
            // Lets this widget see dots, spaces and backspaces before the field does.
            field->installEventFilter(this);
            m_fields[static_cast<size_t>(i)] = field;
            layout->addWidget(field, 1);
            if (i < 3)
                layout->addWidget(new QLabel(QStringLiteral("."), this));
            // textEdited fires for user input only, so values set by code do not mark a field as
            // changed.
            QObject::connect(field, &QLineEdit::textEdited, this, [this, i](const QString& text) {
                // Must be set before the focus moves: losing focus can finish the edit and call
                // Leave, which skips unchanged fields.
                m_changed[static_cast<size_t>(i)] = true;
                if (text.size() == 3 && i < 3)
                    Focus(i + 1);
                Changed();
            });
            QObject::connect(field, &QLineEdit::editingFinished, this, [this, i] { Leave(i); });
        }
        SyncText();
    }

    // The mask wraps the index into 0 to 3, so 4 means field 0.
    QLineEdit* Field(int i) const { return m_fields[static_cast<size_t>(i & 3)]; }

    // The field's value, -1 when blank.
    int Value(int i) const
    {
        const QString text = Field(i)->text();
        return text.isEmpty() ? -1 : text.toInt();
    }

    void SetValue(int i, int value)
    {
        // Blocks the field's signals. The text property is not updated here, so callers follow
        // with SyncText once their fields are set.
        const QSignalBlocker block(Field(i));
        Field(i)->setText(value < 0 ? QString() : QString::number(value));
    }

    // Does not touch the present value; the range counts when an edited field is left.
    void SetRange(int i, int lower, int upper)
    {
        m_lower[static_cast<size_t>(i & 3)] = lower;
        m_upper[static_cast<size_t>(i & 3)] = upper;
    }

    void Focus(int i)
    {
        Field(i)->setFocus();
        Field(i)->selectAll();
    }

    // The text property follows the fields.
    void SyncText()
    {
        QStringList parts;
        for (int i = 0; i < 4; ++i)
            parts << Field(i)->text();
        // setProperty sends a change event at once, and without the flag event() would read the
        // text back into the fields. Blank fields leave empty parts: 10, blank, blank, 1 gives
        // "10...1".
        m_syncing = true;
        setProperty(kTextProperty, parts.join(QChar('.')));
        m_syncing = false;
    }

    void Changed()
    {
        // The text comes first, so a parent that reads it while handling EN_CHANGE gets the new
        // address.
        SyncText();
        afxui::NotifyCommand(this, EN_CHANGE);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            for (int i = 0; i < 4; ++i) {
                if (watched != Field(i))
                    continue;
                if ((key->text() == QStringLiteral(".") || key->key() == Qt::Key_Space) && i < 3) {
                    // The key is swallowed even in a blank field. After "192" has moved the focus
                    // on by itself, a typed dot does not skip the next field.
                    if (!Field(i)->text().isEmpty())
                        Focus(i + 1);
                    return true;
                }
                // Backspace in a blank field goes back to the one before and selects its content.
                if (key->key() == Qt::Key_Backspace && Field(i)->text().isEmpty() && i > 0) {
                    Focus(i - 1);
                    return true;
                }
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    bool event(QEvent* event) override
    {
        // SetWindowText puts the text into the property: the fields take it.
        if (event->type() == QEvent::DynamicPropertyChange && !m_syncing) {
            const QStringList parts = property(kTextProperty).toString().split(QChar('.'));
            for (int i = 0; i < 4; ++i) {
                bool ok = false;
                const int value = i < parts.size() ? parts[i].trimmed().toInt(&ok) : -1;
                // Parts that are missing, not numeric or outside 0 to 255 become blank: "10.0.300"
                // gives 10, 0, blank, blank.
                SetValue(i, ok && value >= 0 && value <= 255 ? value : -1);
            }
            // Rewrites the property in its normal form of four parts, here "10.0..".
            SyncText();
        }
        return QWidget::event(event);
    }

private:
    // A changed field, left: its value brought into its range, then told.
    void Leave(int i)
    {
        const size_t at = static_cast<size_t>(i);
        if (!m_changed[at])
            return;
        m_changed[at] = false;
        int value = Value(i);
        // With a range of 10 to 20, 5 becomes 10 and 300 becomes 20. A blank field, -1, stays
        // blank.
        if (value >= 0 && (value < m_lower[at] || value > m_upper[at])) {
            value = value < m_lower[at] ? m_lower[at] : m_upper[at];
            SetValue(i, value);
            // A corrected value sends EN_CHANGE before the field notification below.
            Changed();
        }
        NMIPADDRESS nm{};
        nm.iField = i;
        nm.iValue = value;
        afxui::NotifyParent(this, nm.hdr, IPN_FIELDCHANGED);
    }

    std::array<QLineEdit*, 4> m_fields{};
    std::array<bool, 4> m_changed{};
    std::array<int, 4> m_lower{0, 0, 0, 0};
    std::array<int, 4> m_upper{255, 255, 255, 255};
    bool m_syncing = false;
};

// Null when there is no widget or it is of another kind. The control's methods then do nothing or
// report a blank address.
IpAddressWidget* Widget(const CWnd* w)
{
    return dynamic_cast<IpAddressWidget*>(w->GetWidget());
}

} // namespace

QWidget* CIPAddressCtrl::CreateWidget(DWORD, QWidget* parent)
{
    return new IpAddressWidget(parent);
}

BOOL CIPAddressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_IPADDRESS, "", dwStyle, rect, pParentWnd, nID);
}

// Blanks the fields without sending EN_CHANGE.
void CIPAddressCtrl::ClearAddress()
{
    if (IpAddressWidget* w = Widget(this)) {
        for (int i = 0; i < 4; ++i)
            w->SetValue(i, -1);
        w->SyncText();
    }
}

BOOL CIPAddressCtrl::IsBlank() const
{
    if (IpAddressWidget* w = Widget(this)) {
        for (int i = 0; i < 4; ++i)
            if (w->Value(i) >= 0)
                return FALSE;
    }
    return TRUE;
}

int CIPAddressCtrl::GetAddress(DWORD& dwAddress) const
{
    dwAddress = 0;
    int nFilled = 0;
    if (IpAddressWidget* w = Widget(this)) {
        for (int i = 0; i < 4; ++i) {
            const int value = w->Value(i);
            if (value >= 0)
                ++nFilled;
            dwAddress = (dwAddress << 8) | static_cast<DWORD>(value < 0 ? 0 : value > 255 ? 255 : value);
        }
    }
    return nFilled;
}

int CIPAddressCtrl::GetAddress(BYTE& nField0, BYTE& nField1, BYTE& nField2, BYTE& nField3) const
{
    DWORD dwAddress = 0;
    const int nFilled = GetAddress(dwAddress);
    nField0 = static_cast<BYTE>(FIRST_IPADDRESS(dwAddress));
    nField1 = static_cast<BYTE>(SECOND_IPADDRESS(dwAddress));
    nField2 = static_cast<BYTE>(THIRD_IPADDRESS(dwAddress));
    nField3 = static_cast<BYTE>(FOURTH_IPADDRESS(dwAddress));
    return nFilled;
}

void CIPAddressCtrl::SetAddress(DWORD dwAddress)
{
    SetAddress(static_cast<BYTE>(FIRST_IPADDRESS(dwAddress)), static_cast<BYTE>(SECOND_IPADDRESS(dwAddress)),
               static_cast<BYTE>(THIRD_IPADDRESS(dwAddress)), static_cast<BYTE>(FOURTH_IPADDRESS(dwAddress)));
}

// Field ranges are not applied to values set by code, and no notification is sent.
void CIPAddressCtrl::SetAddress(BYTE nField0, BYTE nField1, BYTE nField2, BYTE nField3)
{
    if (IpAddressWidget* w = Widget(this)) {
        const BYTE fields[4] = {nField0, nField1, nField2, nField3};
        for (int i = 0; i < 4; ++i)
            w->SetValue(i, fields[i]);
        w->SyncText();
    }
}

void CIPAddressCtrl::SetFieldFocus(WORD nField)
{
    // A number above 3 goes to the first field.
    if (IpAddressWidget* w = Widget(this))
        w->Focus(nField > 3 ? 0 : nField);
}

void CIPAddressCtrl::SetFieldRange(int nField, BYTE nLower, BYTE nUpper)
{
    // Puts the bounds in order, so 200 and 100 become 100 to 200. Leave relies on lower not being
    // above upper.
    if (IpAddressWidget* w = Widget(this); w != nullptr && nField >= 0 && nField < 4)
        w->SetRange(nField, nLower < nUpper ? nLower : nUpper, nLower < nUpper ? nUpper : nLower);
}

CString CIPAddressCtrl::GetAddressText() const
{
    CString text;
    // Reads the mirrored text and not the fields, so it is only right if each change to them was
    // followed by SyncText.
    GetWindowText(text);
    return text;
}
