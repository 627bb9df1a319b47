/*
 * Answers the modal dialogs that a command opens with exec(). A 5 ms timer polls the active modal
 * widget and hands each new one that waits for an answer to take(). take() records what the dialog
 * showed, then runs the first queued step if the dialog's class matches it. If the class does not
 * match, it rejects the dialog and notes a problem. add() queues steps and starts the polling. The
 * helpers wrap on<T>() with the clicks each dialog needs. m_handled holds the dialog currently
 * being answered, so that dialog is taken only once until it finishes.
 */
#include "modalscript.h"

#include "download.h"
#include "infomes2.h"
#include "infomessage.h"
#include "messageerr.h"
#include "monitor.h"
#include "password.h"

#include <QApplication>
#include <QFileDialog>

namespace {

// The modal boxes that are shown without waiting for an answer.
bool waitsForAnswer(QWidget *widget)
{
    // qobject_cast also matches subclasses, so anything derived from one of the four excluded
    // classes is left alone. A widget that is not a QDialog never counts.
    return qobject_cast<QDialog *>(widget) && !qobject_cast<MessageErr *>(widget)
        && !qobject_cast<InfoMes2 *>(widget) && !qobject_cast<Download *>(widget)
        && !qobject_cast<Monitor *>(widget);
}

} // namespace

ModalScript::ModalScript()
{
    // After the last step the watch goes on, to reject any further prompt.
    m_poll.setInterval(5);
    // The timer is the lambda's context, so the connection ends with the member timer.
    QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { poll(); });
}

ModalScript::~ModalScript() = default;

ModalScript &ModalScript::add(const QMetaObject *type, std::function<void(QWidget *)> act)
{
    m_steps.append({type, std::move(act)});
    // Nothing here stops the polling; it runs until the script is destroyed.
    if (!m_poll.isActive())
        m_poll.start();
    return *this;
}

ModalScript &ModalScript::answer(bool yes)
{
    // yes clicks pushButtonInf1 and no clicks pushButtonInf2.
    return on<InfoMessage>([yes](InfoMessage *box) {
        (yes ? box->pushButtonInf1 : box->pushButtonInf2)->click();
    });
}

ModalScript &ModalScript::chooseFile(const QString &path, std::function<void()> accepted)
{
    return on<QFileDialog>([path, accepted](QFileDialog *dialog) {
        dialog->selectFile(path);
        // Through QDialog: the file dialog's own accept() is protected.
        static_cast<QDialog *>(dialog)->accept();
        // accepted runs after accept() has returned, while the step is still running.
        if (accepted)
            accepted();
    });
}

ModalScript &ModalScript::cancelFile()
{
    return on<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
}

ModalScript &ModalScript::password(const QString &text)
{
    return on<Password>([text](Password *prompt) {
        prompt->lineEditPasw->setText(text);
        prompt->pushButtonPswOk->click();
    });
}

ModalScript &ModalScript::cancelPassword()
{
    return on<Password>([](Password *prompt) { prompt->pushButtonPaswCan->click(); });
}

void ModalScript::take(QWidget *dialog)
{
    // This is set before the step runs, so poll ignores the dialog for as long as it stays the
    // active modal widget.
    m_handled = dialog;
    // Once done it may be shown again, as the configuration dialog is.
    QObject::connect(static_cast<QDialog *>(dialog), &QDialog::finished, &m_poll,
                     [this] { m_handled = nullptr; }, Qt::SingleShotConnection);
    // A Seen entry is recorded for every dialog taken, whether it was expected or not.
    Seen seen{dialog->objectName(), dialog->metaObject()->className(), {}, {}, {}};
    if (auto *box = qobject_cast<InfoMessage *>(dialog)) {
        seen.text = box->textLabel6->text();
        seen.colour = box->textLabel6->palette().color(QPalette::WindowText);
    } else if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
        seen.text = files->windowTitle();
        seen.filters = files->nameFilters();
    }
    m_seen.append(seen);

    // Only the first step is matched, and inherits() also accepts subclasses of the step's type.
    // With an empty queue or a wrong class, rejecting the dialog lets exec() return instead of
    // blocking.
    if (m_steps.isEmpty() || !dialog->metaObject()->inherits(m_steps.first().type)) {
        m_problems << QString("unexpected %1 \"%2\"").arg(seen.className, seen.text);
        static_cast<QDialog *>(dialog)->reject();
        return;
    }
    // The step is removed before it runs, so any dialog its act opens meets the next step.
    m_steps.takeFirst().act(dialog);
}

void ModalScript::poll()
{
    QWidget *dialog = QApplication::activeModalWidget();
    // The m_handled check keeps one open dialog from being taken on every poll. The visibility
    // check skips a modal widget that is not yet shown.
    if (dialog && dialog != m_handled && dialog->isVisible() && waitsForAnswer(dialog))
        take(dialog);
}
