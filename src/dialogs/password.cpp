#include "password.h"

#include "formsupport.h"
#include "windowfit.h"

Password::Password(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? name : "Password");
    setModal(modal);
    setupUi(this);
    // Drawn for the screen's pixel ratio, so set here and not in the form.
    pixmapLabelPsw->setPixmap(picture("change-password-32.png"));
    // No icon of its own, and none taken over from the main window.
    setWindowIcon(QIcon());
    languageChange();
    resizeToDesign(this, QSize(256, 131));
    fitToScreen(this);
    connect(pushButtonPswOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(pushButtonPaswCan, &QPushButton::clicked, this, &QDialog::reject);
}

QString Password::getPass()
{
    // QLineEdit::text() of an empty field is empty, never null, as callers expect.
    return lineEditPasw->text();
}

void Password::languageChange()
{
    retranslateUi(this);
}
