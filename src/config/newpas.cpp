#include "newpas.h"

#include "formsupport.h"
#include "messageerr.h"

namespace {

// Shared by every password change dialog: the caller hands the old password
// in before exec() and takes the new one out afterwards.
QString storedOldPassword;
QString storedNewPassword;

} // namespace

NewPas::NewPas(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? name : "NewPas");
    setModal(modal);
    setupUi(this);
    languageChange();
    resizeToDesign(this, QSize(243, 186));

    connect(pushButtonNP1, &QPushButton::clicked, this, &NewPas::check);
    connect(pushButtonNP2, &QPushButton::clicked, this, &QDialog::reject);
}

void NewPas::setOldPass(const QString &password)
{
    storedOldPassword = password;
}

QString NewPas::getNewPass()
{
    return storedNewPassword;
}

bool NewPas::check()
{
    const bool oldMatches = storedOldPassword.compare(lineEditNP1->text()) == 0;
    storedNewPassword = lineEditNP2->text();
    QString failure;
    if (!oldMatches)
        failure = "You entered incorrect old password.";
    else if (storedNewPassword != lineEditNP3->text())
        failure = "New passwords doesn't match.";
    if (failure.isEmpty()) {
        accept();
        return true;
    }
    MessageErr *box = new MessageErr(this, "meser", true);
    box->ShowText(failure, QColor(100, 10, 10));
    box->show();
    // A failed entry leaves the password as it was.
    storedNewPassword = storedOldPassword;
    return false;
}

void NewPas::languageChange()
{
    retranslateUi(this);
}
