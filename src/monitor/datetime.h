#ifndef DATETIME_H
#define DATETIME_H

#include "ui_datetime.h"

#include <QDialog>

// Edits the device clock. The caller hands in the DeviceTime it read, runs
// the dialog and, on Apply, takes the edited record back. Each field is only
// held within its box's range; the date is not checked against the weekday.
class DateTime : public QDialog, public Ui::DateTime
{
    Q_OBJECT

public:
    explicit DateTime(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                      Qt::WindowFlags fl = {});

public slots:
    virtual void actualize();
    virtual void setData(unsigned char *record);
    virtual void getData(unsigned char *record);

protected slots:
    virtual void languageChange();
};

#endif
