/*
 * Answers the configurator's dialogs while installed as an application event filter. On each
 * non-spontaneous Show it tells the dialog's class apart, schedules the answer on that dialog's
 * own event loop, and stamps the times the benchmarks read. reset() clears those stamps before a
 * measured command. formAction and questionAction are public, so a mode can change how forms and
 * questions are answered.
 */
#include "promptanswers.h"

#include "benchsupport.h"
#include "config.h"
#include "datetime.h"
#include "infomes2.h"
#include "infomessage.h"
#include "password.h"

#include <QEvent>
#include <QFileDialog>
#include <QTimer>

PromptAnswers::PromptAnswers(const QString &password, QObject *parent)
    : QObject(parent), m_password(password)
{
    // By default a form is rejected and a question is answered with its first button.
    formAction = [](QDialog *dialog) { dialog->reject(); };
    questionAction = [](InfoMessage *question) { question->pushButtonInf1->click(); };
}

void PromptAnswers::reset()
{
    passwordAccepted = 0;
    formShown = 0;
    infoShown = 0;
    infoName.clear();
}

bool PromptAnswers::eventFilter(QObject *object, QEvent *event)
{
    // Spontaneous Show events come from the window system, so only shows caused by show() or
    // exec() get an answer.
    if (event->type() != QEvent::Show || event->spontaneous())
        return false;
    // The answers run from the dialog's own event loop, once exec() runs it.
    if (auto *prompt = qobject_cast<Password *>(object)) {
        QTimer::singleShot(0, prompt, [this, prompt] {
            prompt->lineEditPasw->setText(m_password);
            // Stamped just before the click, so a time measured from it covers OK's handling and
            // everything after it.
            passwordAccepted = bench::nowMs();
            prompt->pushButtonPswOk->click();
        });
    } else if (auto *question = qobject_cast<InfoMessage *>(object)) {
        QTimer::singleShot(0, question, [this, question] { questionAction(question); });
    } else if (auto *files = qobject_cast<QFileDialog *>(object)) {
        QTimer::singleShot(0, files, [this, files] {
            files->selectFile(firmwarePath);
            // Through QDialog: the file dialog's own accept() is protected.
            static_cast<QDialog *>(files)->accept();
        });
    } else if (qobject_cast<Config *>(object) || qobject_cast<DateTime *>(object)) {
        // Stamped when the form's Show event arrives, before its answer runs.
        formShown = bench::nowMs();
        auto *form = static_cast<QDialog *>(object);
        QTimer::singleShot(0, form, [this, form] { formAction(form); });
    } else if (auto *info = qobject_cast<InfoMes2 *>(object)) {
        infoShown = bench::nowMs();
        infoName = info->objectName();
    }
    return false;
}
