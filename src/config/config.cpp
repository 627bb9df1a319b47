#include "config.h"

Config::Config(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? name : "Config");
    setModal(modal);
    setupUi(this);
    languageChange();
}

void Config::languageChange()
{
    retranslateUi(this);
}

int Config::GetData(unsigned char *)
{
    return 0;
}

void Config::SetData(unsigned char *, QString, QString, QString, unsigned long)
{
}
