#ifndef MODALSCRIPT_H
#define MODALSCRIPT_H

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

// Answers the modal dialogs that a command runs with exec(), in order, from a
// chain of zero-delay timers: a yes/no question, Qt's own open-file dialog,
// the password prompt. Boxes shown without waiting (error and information
// boxes) are left alone. A blocking dialog that no step expects is rejected
// and noted in problems(), so a wrong turn fails the test instead of hanging.
class ModalScript
{
public:
    // What a step found: the dialog's object name and class, a question's
    // text and colour, a file dialog's caption and filters.
    struct Seen {
        QString objectName;
        QString className;
        QString text;
        QColor colour;
        QStringList filters;
    };

    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript &) = delete;
    ModalScript &operator=(const ModalScript &) = delete;

    ModalScript &answer(bool yes);
    // `accepted` runs once the dialog has taken the file, before the
    // command reads it.
    ModalScript &chooseFile(const QString &path, std::function<void()> accepted = {});
    ModalScript &cancelFile();
    ModalScript &password(const QString &text);
    ModalScript &cancelPassword();

    // Starts answering; call it before the command that opens the dialogs.
    void start();
    bool finished() const { return m_steps.isEmpty(); }
    const QList<Seen> &seen() const { return m_seen; }
    const QStringList &problems() const { return m_problems; }

private:
    struct Step {
        const char *className;
        std::function<void(QWidget *)> act;
    };

    ModalScript &add(const char *className, std::function<void(QWidget *)> act);
    void poll();
    void guard();
    void take(QWidget *dialog);

    QObject m_context;
    QTimer m_guard;
    QList<Step> m_steps;
    QList<Seen> m_seen;
    QStringList m_problems;
    QPointer<QWidget> m_handled;
};

#endif
