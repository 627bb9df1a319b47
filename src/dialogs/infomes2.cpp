#include "infomes2.h"

#include "formsupport.h"
#include "windowfit.h"

InfoMes2::InfoMes2(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? name : "InfoMes2");
    setModal(modal);
    setupUi(this);
    // Drawn for the screen's pixel ratio, so set here and not in the form.
    pixmapLabelIM1->setPixmap(picture("info2.png"));
    languageChange();
    resizeToDesign(this, QSize(400, 116));
    fitToScreen(this);
    connect(pushButtonIMOK, &QPushButton::clicked, this, &QWidget::close);
}

void InfoMes2::SetText(const QString &text)
{
    textLabelIM->setText(text);
}

void InfoMes2::languageChange()
{
    retranslateUi(this);
}
