#include "infomessage.h"

#include "formsupport.h"

InfoMessage::InfoMessage(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? name : "InfoMessage");
    setModal(modal);
    setupUi(this);
    languageChange();
    resizeToDesign(this, QSize(400, 114));
    connect(pushButtonInf1, &QPushButton::clicked, this, &QDialog::accept);
    connect(pushButtonInf2, &QPushButton::clicked, this, &QDialog::reject);
    // No takes the focus first, so Space alone does not confirm.
    setTabOrder(pushButtonInf2, pushButtonInf1);
}

void InfoMessage::showText(const QString &text, const QColor &colour)
{
    setForegroundColour(textLabel6, colour);
    textLabel6->setText(text);
}

void InfoMessage::languageChange()
{
    retranslateUi(this);
}
