#ifndef PROMPTANSWERS_H
#define PROMPTANSWERS_H

#include <QObject>
#include <QString>
#include <functional>

class InfoMessage;
class QDialog;

// Answers the configurator's modal prompts the moment they are shown, as a
// quick user would: the password prompt gets the password and OK, a yes/no
// question gets Yes, the open-file dialog gets the firmware file. The forms a
// command opens with its data (configuration, clock) go to formAction, which
// rejects them unless told otherwise. Installed on the application, it also
// notes when each of these was shown.
class PromptAnswers : public QObject
{
public:
    explicit PromptAnswers(const QString &password, QObject *parent = nullptr);

    QString firmwarePath;
    std::function<void(QDialog *)> formAction;
    // Answers a yes/no question; Yes unless told otherwise.
    std::function<void(InfoMessage *)> questionAction;

    double passwordAccepted = 0;
    double formShown = 0;
    double infoShown = 0;
    QString infoName;

    void reset();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QString m_password;
};

#endif
