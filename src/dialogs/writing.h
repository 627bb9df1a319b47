#ifndef WRITING_H
#define WRITING_H

#include "ui_writing.h"

#include <QDialog>

class Writing : public QDialog, public Ui::Writing
{
    Q_OBJECT

public:
    explicit Writing(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                Qt::WindowFlags fl = {});

protected slots:
    virtual void languageChange();
};

#endif
