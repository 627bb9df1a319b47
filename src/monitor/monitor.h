#ifndef MONITOR_H
#define MONITOR_H

#include "ui_monitor.h"

#include <QDialog>

// Shows what the monitor command fetched: the state of the device's links
// and its three logs. The main window hands the log records in one by one
// and then asks for the tables to be filled; the dialog never talks to the
// device.
class Monitor : public QDialog, public Ui::Monitor
{
    Q_OBJECT

public:
    explicit Monitor(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                     Qt::WindowFlags fl = {});

    // Each log's records lie back to back, slot k at byte 70 * k.
    static constexpr int StoreSize = 16384;

    // Empties the three stores and tables, so that a new read shows its own
    // records alone.
    void clearLogs();

public slots:
    virtual void ShowStat(unsigned char *status);
    virtual void setData1(unsigned char *src, int offset, int length);
    virtual void setData2(unsigned char *src, int offset, int length);
    virtual void setData3(unsigned char *src, int offset, int length);
    virtual void showData();

protected:
    void init();

    // Zeroed at construction and by clearLogs; setData writes them from
    // slot 0 on.
    unsigned char logBufUL[StoreSize]; // UPS log
    unsigned char logBufSL[StoreSize]; // successful logins
    unsigned char logBufEL[StoreSize]; // failed logins

protected slots:
    virtual void languageChange();
};

#endif
