#ifndef CONFIG_H
#define CONFIG_H

#include "ui_config.h"

#include <QDialog>

class Config : public QDialog, public Ui::Config
{
    Q_OBJECT

public:
    explicit Config(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                Qt::WindowFlags fl = {});

    virtual int GetData(unsigned char *dest);

public slots:
    virtual void SetData(unsigned char *block, QString serial, QString unused, QString password,
                         unsigned long address);

protected slots:
    virtual void languageChange();
};

#endif
