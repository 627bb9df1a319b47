#include "modalscript.h"

#include "infomes2.h"
#include "infomessage.h"
#include "messageerr.h"
#include "password.h"

#include <QApplication>
#include <QFileDialog>

namespace {

// The boxes that are shown without waiting for an answer.
bool waitsForAnswer(QWidget *widget)
{
    return qobject_cast<QDialog *>(widget) && !qobject_cast<MessageErr *>(widget)
        && !qobject_cast<InfoMes2 *>(widget);
}

} // namespace

ModalScript::ModalScript()
{
    // Once the steps are used up, a slower watch rejects any further prompt.
    m_guard.setInterval(20);
    QObject::connect(&m_guard, &QTimer::timeout, &m_context, [this] { guard(); });
}

ModalScript::~ModalScript() = default;

ModalScript &ModalScript::add(const char *className, std::function<void(QWidget *)> act)
{
    m_steps.append({className, std::move(act)});
    return *this;
}

ModalScript &ModalScript::answer(bool yes)
{
    return add("InfoMessage", [yes](QWidget *widget) {
        auto *box = static_cast<InfoMessage *>(widget);
        (yes ? box->pushButtonInf1 : box->pushButtonInf2)->click();
    });
}

ModalScript &ModalScript::chooseFile(const QString &path, std::function<void()> accepted)
{
    return add("QFileDialog", [path, accepted](QWidget *widget) {
        auto *dialog = static_cast<QFileDialog *>(widget);
        dialog->selectFile(path);
        // Through QDialog: the file dialog's own accept() is protected.
        static_cast<QDialog *>(dialog)->accept();
        if (accepted)
            accepted();
    });
}

ModalScript &ModalScript::cancelFile()
{
    return add("QFileDialog", [](QWidget *widget) { static_cast<QDialog *>(widget)->reject(); });
}

ModalScript &ModalScript::password(const QString &text)
{
    return add("Password", [text](QWidget *widget) {
        auto *prompt = static_cast<Password *>(widget);
        prompt->lineEditPasw->setText(text);
        prompt->pushButtonPswOk->click();
    });
}

ModalScript &ModalScript::cancelPassword()
{
    return add("Password", [](QWidget *widget) {
        static_cast<Password *>(widget)->pushButtonPaswCan->click();
    });
}

void ModalScript::start()
{
    m_guard.start();
    QTimer::singleShot(0, &m_context, [this] { poll(); });
}

void ModalScript::take(QWidget *dialog)
{
    m_handled = dialog;
    Seen seen{dialog->objectName(), dialog->metaObject()->className(), {}, {}, {}};
    if (auto *box = qobject_cast<InfoMessage *>(dialog)) {
        seen.text = box->textLabel6->text();
        seen.colour = box->textLabel6->palette().color(QPalette::WindowText);
    } else if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
        seen.text = files->windowTitle();
        seen.filters = files->nameFilters();
    }
    m_seen.append(seen);

    if (m_steps.isEmpty() || !dialog->inherits(m_steps.first().className)) {
        m_problems << QString("unexpected %1 \"%2\"").arg(seen.className, seen.text);
        static_cast<QDialog *>(dialog)->reject();
        return;
    }
    m_steps.takeFirst().act(dialog);
}

void ModalScript::poll()
{
    QWidget *dialog = QApplication::activeModalWidget();
    if (dialog && dialog != m_handled && dialog->isVisible() && waitsForAnswer(dialog))
        take(dialog);
    if (!m_steps.isEmpty())
        QTimer::singleShot(0, &m_context, [this] { poll(); });
}

void ModalScript::guard()
{
    if (!m_steps.isEmpty())
        return;
    QWidget *dialog = QApplication::activeModalWidget();
    if (dialog && dialog != m_handled && dialog->isVisible() && waitsForAnswer(dialog))
        take(dialog);
}
