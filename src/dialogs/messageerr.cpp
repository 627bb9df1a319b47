#include "messageerr.h"

#include "formsupport.h"
#include "windowfit.h"

MessageErr::MessageErr(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? name : "MessageErr");
    setModal(modal);
    setupUi(this);
    // Drawn for the screen's pixel ratio, so set here and not in the form.
    pixmapLabelMeEr2->setPixmap(picture("err.png"));
    designMinimum = minimumSize();
    labelMinimum = textLabelMeEr->minimumSize();
    languageChange();
    resizeToDesign(this, QSize(450, 122));
    fitToScreen(this);
    connect(pushButtonMeEr, &QPushButton::clicked, this, &QWidget::close);
}

void MessageErr::ShowText(const QString &text, const QColor &colour)
{
    setForegroundColour(textLabelMeEr, colour);
    textLabelMeEr->setText(text);
    growToContents(textLabelMeEr, labelMinimum);
    growToContents(this, designMinimum);
    // A box already up keeps to the screen as it grows.
    refitOnScreen(this);
}

void MessageErr::languageChange()
{
    retranslateUi(this);
}
