#ifndef CHANGEIP_H
#define CHANGEIP_H

#include "ui_changeip.h"

#include <QDialog>
#include <QString>

// The new-IP dialog. It shows the present address, takes any text as the new
// one and judges it only in getNewIP, which reports a bad address in an error
// box of its own. It never talks to the device.
class ChangeIP : public QDialog, public Ui::ChangeIP
{
    Q_OBJECT

public:
    explicit ChangeIP(QWidget *parent = nullptr, const char *name = nullptr,
                      bool modal = false, Qt::WindowFlags fl = {});

    // The typed address, first octet most significant; 0 means no address.
    virtual unsigned long getNewIP();
    virtual bool StrToIP(const QString &text, unsigned char *ip);

public slots:
    virtual void L1text(const QString &text);

protected slots:
    virtual void languageChange();

private:
    void init();
};

#endif
