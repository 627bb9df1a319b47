#include "writing.h"

Writing::Writing(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? name : "Writing");
    setModal(modal);
    setupUi(this);
    languageChange();
}

void Writing::languageChange()
{
    retranslateUi(this);
}
