#ifndef COMMANDDRIVER_H
#define COMMANDDRIVER_H

#include "password.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

// Answers the modal dialog of class Dialog as soon as it is the active modal
// widget: a command opens its dialogs one after another, with blocking
// exchanges between them, so the answer waits for its own dialog.
template <typename Dialog, typename Answer>
void answerWhenShown(Answer answer, int timeoutMs = 20000)
{
    auto *poll = new QTimer(qApp);
    poll->setObjectName("answerPoll");
    auto *deadline = new QTimer(poll);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, poll, &QObject::deleteLater);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        answer(dialog);
    });
    poll->start(5);
    deadline->start(timeoutMs);
}

// Drops the answers no dialog came for, so none outlives its test.
inline void cancelPendingAnswers()
{
    qDeleteAll(qApp->findChildren<QTimer *>("answerPoll", Qt::FindDirectChildrenOnly));
}

// Types the password into the next prompt and accepts it.
inline void answerPassword(const QString &password)
{
    answerWhenShown<Password>([password](Password *prompt) {
        prompt->lineEditPasw->setText(password);
        prompt->accept();
    });
}

inline void cancelPassword()
{
    answerWhenShown<Password>([](Password *prompt) { prompt->reject(); });
}

#endif
