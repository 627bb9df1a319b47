/*
 * L1text puts the present address in the first field, and the user types the new one in the
 * second; OK and Cancel only close the dialog. After an accept, the caller calls getNewIP, which
 * parses the text with the global StrToIP and packs the octets with IPToLong. An unparseable entry
 * gives 0 and an error box.
 */
#include "changeip.h"

#include "formsupport.h"
#include "messageerr.h"
#include "messages.h"
#include "texthelpers.h"
#include "windowfit.h"

ChangeIP::ChangeIP(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? name : "ChangeIP");
    setModal(modal);
    setupUi(this);
    languageChange();
    resizeToDesign(this, QSize(276, 129));
    fitToScreen(this);
    connect(pushButtonN1, &QPushButton::clicked, this, &QDialog::accept);
    connect(pushButtonN2, &QPushButton::clicked, this, &QDialog::reject);
    init();
}

void ChangeIP::init()
{
    lineEditOldIP->deselect();
    lineEditNewIP->setFocus();
}

unsigned long ChangeIP::getNewIP()
{
    unsigned char ip[4];
    if (StrToIP(lineEditNewIP->text(), ip))
        return IPToLong(ip);
    // A new box for each bad entry, freed once closed.
    auto *box = new MessageErr(this, "mse", true);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->ShowText(msg::WrongIP, QColor(10, 10, 140));
    box->show();
    return 0;
}

bool ChangeIP::StrToIP(const QString &text, unsigned char *ip)
{
    // The scope operator reaches the free function; without it, this member would call itself.
    return ::StrToIP(text, ip);
}

void ChangeIP::L1text(const QString &text)
{
    lineEditOldIP->setText(text);
}

void ChangeIP::languageChange()
{
    retranslateUi(this);
    lineEditOldIP->setText(QString());
    lineEditNewIP->setText(QString());
}
