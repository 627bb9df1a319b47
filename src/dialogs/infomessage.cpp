#include "infomessage.h"

#include "formsupport.h"
#include "windowfit.h"

InfoMessage::InfoMessage(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? name : "InfoMessage");
    setModal(modal);
    setupUi(this);
    // Drawn for the screen's pixel ratio, so set here and not in the form.
    pixmapLabelInfo->setPixmap(picture("info2.png"));
    designMinimum = minimumSize();
    languageChange();
    resizeToDesign(this, QSize(400, 114));
    fitToScreen(this);
    connect(pushButtonInf1, &QPushButton::clicked, this, &QDialog::accept);
    connect(pushButtonInf2, &QPushButton::clicked, this, &QDialog::reject);
    // No comes first, so Space alone does not confirm. With only two buttons
    // Qt takes the cycle as already in order and leaves Yes first, so No is
    // given the first focus as well.
    setTabOrder(pushButtonInf2, pushButtonInf1);
    pushButtonInf2->setFocus();
}

void InfoMessage::showText(const QString &text, const QColor &colour)
{
    setForegroundColour(textLabel6, colour);
    textLabel6->setText(text);
    growToContents(this, designMinimum);
    // A box already up keeps to the screen as it grows.
    refitOnScreen(this);
}

void InfoMessage::languageChange()
{
    retranslateUi(this);
}
