/*
 * A progress dialog: SetProg hands progress and total to the shared setProgress helper for its
 * bar, while SetText accepts a message but shows nothing.
 */
#include "download.h"

#include "formsupport.h"
#include "windowfit.h"

Download::Download(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? name : "Download");
    setModal(modal);
    setupUi(this);
    languageChange();
    resizeToDesign(this, QSize(238, 48));
    fitToScreen(this);
}

void Download::SetProg(int progress, int total)
{
    setProgress(progressBarSC2, progress, total);
}

void Download::SetText(const QString &)
{
}

void Download::languageChange()
{
    retranslateUi(this);
}
