#ifndef MODAL_H
#define MODAL_H

#include <QApplication>
#include <QDialog>
#include <QTimer>

// Runs act on the modal dialog of type T that the next exec() opens. Call it
// right before exec(). Should another dialog be on top, it is rejected so
// that the test fails instead of hanging.
template <typename T, typename F>
void onNextModal(F act)
{
    QTimer::singleShot(0, [act] {
        QWidget *top = QApplication::activeModalWidget();
        if (T *dialog = qobject_cast<T *>(top)) {
            act(dialog);
            return;
        }
        if (QDialog *other = qobject_cast<QDialog *>(top))
            other->reject();
    });
}

#endif
