#ifndef MODALSCRIPT_H
#define MODALSCRIPT_H

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

// Answers the modal dialogs that a command runs with exec(), in order, each
// step matched by the dialog's class: a yes/no question, Qt's own open-file
// dialog, the password prompt, or any dialog through on<T>(). Watching starts
// with the first step and lasts as long as the script. Boxes shown without
// waiting (error, information and progress boxes, the monitor) are left
// alone. A blocking dialog that no step expects is rejected and noted in
// problems(), so a wrong turn fails the test instead of hanging.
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

    // Runs act on the next blocking dialog, which must be a T.
    template <typename T>
    ModalScript &on(std::function<void(T *)> act)
    {
        return add(&T::staticMetaObject,
                   [act](QWidget *dialog) { act(static_cast<T *>(dialog)); });
    }

    ModalScript &answer(bool yes);
    // `accepted` runs once the dialog has taken the file, before the
    // command reads it.
    ModalScript &chooseFile(const QString &path, std::function<void()> accepted = {});
    ModalScript &cancelFile();
    ModalScript &password(const QString &text);
    ModalScript &cancelPassword();

    int pending() const { return int(m_steps.size()); }
    bool finished() const { return m_steps.isEmpty(); }
    const QList<Seen> &seen() const { return m_seen; }
    const QStringList &problems() const { return m_problems; }

private:
    struct Step {
        const QMetaObject *type;
        std::function<void(QWidget *)> act;
    };

    ModalScript &add(const QMetaObject *type, std::function<void(QWidget *)> act);
    void poll();
    void take(QWidget *dialog);

    QTimer m_poll;
    QList<Step> m_steps;
    QList<Seen> m_seen;
    QStringList m_problems;
    QPointer<QWidget> m_handled;
};

#endif
