// Test support: pictures of windows. Saves what the screen shows of a window
// (read back from the X server when on a display, drawn by the window
// itself offscreen) as a PNG, with a listing of its controls beside it:
// each control's id, kind, rectangle in the picture and whether its text
// fits inside it. Run a program that saves one on a private X server with
// tests/display/on-xvfb.sh.
#pragma once

#include <afx/cwnd.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextStream>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace windowpicture {

struct Control {
    int id = 0;
    QString kind; // "label", "button", "check", "other"
    QRect rect;   // in the window's client coordinates (the picture's)
    bool textFits = true;
    bool hasPicture = false; // a label showing a picture (an icon, a bitmap)
};

// Whether a control's text is drawn whole inside it: a label's laid out as
// the label lays it out, a button's or check box's text beside its frame or
// indicator on one line.
inline bool TextFits(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        if (label->text().isEmpty())
            return true;
        int flags = static_cast<int>(label->alignment());
        if (label->wordWrap())
            flags |= Qt::TextWordWrap;
        flags |= label->buddy() ? Qt::TextShowMnemonic : 0;
        const QRect area = label->contentsRect();
        const QRect used = QFontMetrics(label->font()).boundingRect(area, flags, label->text());
        return area.contains(used);
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        const QFontMetrics fm(button->font());
        const QSize text = fm.size(Qt::TextShowMnemonic, button->text());
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QRect area = button->rect();
        if (qobject_cast<const QCheckBox*>(button))
            area = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
        else if (qobject_cast<const QRadioButton*>(button))
            area = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        else
            area = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return text.width() <= area.width() && text.height() <= area.height();
    }
    return true;
}

// The window's direct child controls, in creation order.
inline std::vector<Control> Controls(QWidget* window)
{
    std::vector<Control> controls;
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || child->isHidden())
            continue;
        Control c;
        CWnd* wnd = CWnd::FromWidget(child);
        c.id = wnd ? wnd->GetDlgCtrlID() : 0;
        c.kind = qobject_cast<QLabel*>(child)        ? "label"
                 : qobject_cast<QCheckBox*>(child)   ? "check"
                 : qobject_cast<QPushButton*>(child) ? "button"
                                                     : "other";
        c.rect = child->geometry();
        c.textFits = TextFits(child);
        if (const auto* label = qobject_cast<QLabel*>(child))
            c.hasPicture = !label->pixmap().isNull();
        controls.push_back(c);
    }
    return controls;
}

// Saves the window as png and its controls as png + ".txt", one line each:
// "id kind left top width height fits picture". False when either cannot be written.
inline bool Save(QWidget* window, const QString& png)
{
    QPixmap picture;
    const bool onDisplay = QGuiApplication::platformName() == QLatin1String("xcb");
    if (onDisplay && window->windowHandle() && window->screen())
        picture = window->screen()->grabWindow(window->winId());
    if (picture.isNull())
        picture = window->grab();
    if (picture.isNull() || !picture.save(png, "PNG"))
        return false;
    QFile listing(png + ".txt");
    if (!listing.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&listing);
    for (const Control& c : Controls(window))
        out << c.id << ' ' << c.kind << ' ' << c.rect.left() << ' ' << c.rect.top() << ' ' << c.rect.width() << ' '
            << c.rect.height() << ' ' << int(c.textFits) << ' ' << int(c.hasPicture) << '\n';
    return true;
}

// Reads a listing written by Save.
inline std::vector<Control> ReadListing(const QString& path)
{
    std::vector<Control> controls;
    QFile listing(path);
    if (!listing.open(QIODevice::ReadOnly | QIODevice::Text))
        return controls;
    QTextStream in(&listing);
    while (!in.atEnd()) {
        Control c;
        int left = 0, top = 0, width = 0, height = 0, fits = 0, picture = 0;
        in >> c.id >> c.kind >> left >> top >> width >> height >> fits >> picture;
        if (in.status() != QTextStream::Ok || c.kind.isEmpty())
            break;
        c.rect = QRect(left, top, width, height);
        c.textFits = fits != 0;
        c.hasPicture = picture != 0;
        controls.push_back(c);
        in.skipWhiteSpace();
    }
    return controls;
}

} // namespace windowpicture
