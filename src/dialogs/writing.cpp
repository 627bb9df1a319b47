#include "writing.h"

#include "formsupport.h"
#include "windowfit.h"

Writing::Writing(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? name : "Writing");
    setModal(modal);
    setupUi(this);
    // Drawn for the screen's pixel ratio, so set here and not in the form.
    pixmapLabel1->setPixmap(picture("info2.png"));
    languageChange();
    resizeToDesign(this, QSize(297, 100));
    fitToScreen(this);
}

void Writing::SetVersion(const QString &text)
{
    textLabelWR2->setText(text);
}

void Writing::UpdateBar(unsigned int current, unsigned int total)
{
    setProgress(progressBarWF3, static_cast<int>(current), static_cast<int>(total));
}

void Writing::languageChange()
{
    retranslateUi(this);
}
