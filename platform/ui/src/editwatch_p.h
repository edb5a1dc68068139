// The watch on an in-place edit of a tree (an item's label, a cell): Enter
// and losing the focus end the edit with its text, Escape cancels it. The
// tree installs it on the edit's widget and removes it before it closes the
// edit, so no more key or focus events reach the tree from a closing edit.
#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include <functional>
#include <utility>

namespace afxui {

class EditEndWatch : public QObject {
public:
    // end(bCancelled) runs when the edit ends.
    EditEndWatch(QObject* parent, std::function<void(bool)> end) : QObject(parent), m_end(std::move(end)) {}

    // Removes every such watch from the edit's widget.
    static void RemoveFrom(QObject* edit)
    {
        for (QObject* child : edit->children())
            if (auto* watch = dynamic_cast<EditEndWatch*>(child))
                edit->removeEventFilter(watch);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                m_end(key == Qt::Key_Escape);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            m_end(false);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> m_end;
};

} // namespace afxui
