#include "messageerr.h"

#include "formsupport.h"

MessageErr::MessageErr(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? name : "MessageErr");
    setModal(modal);
    setupUi(this);
    designMinimum = minimumSize();
    labelMinimum = textLabelMeEr->minimumSize();
    languageChange();
    resizeToDesign(this, QSize(450, 122));
    connect(pushButtonMeEr, &QPushButton::clicked, this, &QWidget::close);
}

void MessageErr::ShowText(const QString &text, const QColor &colour)
{
    setForegroundColour(textLabelMeEr, colour);
    textLabelMeEr->setText(text);
    growToContents(textLabelMeEr, labelMinimum);
    growToContents(this, designMinimum);
}

void MessageErr::languageChange()
{
    retranslateUi(this);
}
