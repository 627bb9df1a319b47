#ifndef MONITOR_H
#define MONITOR_H

#include "ui_monitor.h"

#include <QDialog>

class Monitor : public QDialog, public Ui::Monitor
{
    Q_OBJECT

public:
    explicit Monitor(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                Qt::WindowFlags fl = {});

protected slots:
    virtual void languageChange();
};

#endif
