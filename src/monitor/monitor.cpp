#include "monitor.h"

Monitor::Monitor(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? name : "Monitor");
    setModal(modal);
    setupUi(this);
    languageChange();
}

void Monitor::languageChange()
{
    retranslateUi(this);
}
