#ifndef INFOMES2_H
#define INFOMES2_H

#include "ui_infomes2.h"

#include <QDialog>

// The information box that reports a success. The caller sets the message,
// shows the box with show() and goes on; the message may hold rich text.
class InfoMes2 : public QDialog, public Ui::InfoMes2
{
    Q_OBJECT

public:
    explicit InfoMes2(QWidget *parent = nullptr, const char *name = nullptr,
                      bool modal = false, Qt::WindowFlags fl = {});

public slots:
    virtual void SetText(const QString &text);

protected slots:
    virtual void languageChange();
};

#endif
