#ifndef TOLMABOUT_H
#define TOLMABOUT_H

#include "ui_tolmabout.h"

#include <QWidget>

// The about window: the program's caption and version. A plain widget; the
// main window makes it a modal top-level dialog with Qt::Dialog and
// setWindowModality(Qt::ApplicationModal) before show().
class TolmAbout : public QWidget, public Ui::TolmAbout
{
    Q_OBJECT

public:
    explicit TolmAbout(QWidget *parent = nullptr, const char *name = nullptr,
                       Qt::WindowFlags fl = {});

protected slots:
    virtual void languageChange();
};

#endif
