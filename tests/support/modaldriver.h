#ifndef MODALDRIVER_H
#define MODALDRIVER_H

#include <QApplication>
#include <QPoint>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// Answers the modal dialog that the next exec() opens, once it is active so
// that focus and accelerators work as for the user. A dialog the answer left
// open, or a modal widget of another class, is closed so that exec() cannot
// hang; the test then sees the wrong result.
template <typename Dialog, typename Answer>
void answerNextModal(Answer answer)
{
    QTimer::singleShot(0, [answer] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<Dialog *>(modal);
        if (!dialog) {
            if (modal)
                modal->close();
            return;
        }
        // qWaitForWindowActive counts the owner's activation for a dialog
        // with a parent; wait until the dialog itself has the keyboard.
        if (QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }))
            answer(dialog);
        // An accelerator clicks its button a moment later.
        if (!QTest::qWaitFor([dialog] { return dialog->isHidden(); }))
            dialog->close();
    });
}

// Clicks a widget the way the window system does, so that a modal window
// elsewhere blocks the click as it blocks the user's.
inline void systemClick(QWidget *widget)
{
    QWidget *top = widget->window();
    const QPoint pos = widget->mapTo(top, widget->rect().center());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
}

#endif
