/*
 * A password-change dialog: setOldPass supplies the current password, and check, run by the first
 * button, compares the first field with it and the other two fields with each other. On a match it
 * accepts, and getNewPass then returns the second field. On any mismatch it shows an error box,
 * and getNewPass returns the old password.
 */
#include "newpas.h"

#include "formsupport.h"
#include "messageerr.h"
#include "messages.h"
#include "windowfit.h"

NewPas::NewPas(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? name : "NewPas");
    setModal(modal);
    setupUi(this);
    languageChange();
    resizeToDesign(this, QSize(243, 186));
    fitToScreen(this);

    connect(pushButtonNP1, &QPushButton::clicked, this, &NewPas::check);
    connect(pushButtonNP2, &QPushButton::clicked, this, &QDialog::reject);
}

void NewPas::setOldPass(const QString &password)
{
    oldPassword = password;
}

QString NewPas::getNewPass()
{
    return newPassword;
}

bool NewPas::check()
{
    const bool oldMatches = oldPassword.compare(lineEditNP1->text()) == 0;
    newPassword = lineEditNP2->text();
    QString failure;
    // A wrong old password is reported ahead of a mismatch between the two new entries.
    if (!oldMatches)
        failure = msg::WrongOldPassword;
    else if (newPassword != lineEditNP3->text())
        failure = msg::PasswordsDiffer;
    if (failure.isEmpty()) {
        accept();
        return true;
    }
    MessageErr *box = new MessageErr(this, "meser", true);
    box->ShowText(failure, QColor(100, 10, 10));
    box->show();
    // A failed entry leaves the password as it was.
    newPassword = oldPassword;
    return false;
}

void NewPas::languageChange()
{
    retranslateUi(this);
}
