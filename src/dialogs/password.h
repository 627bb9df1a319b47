#ifndef PASSWORD_H
#define PASSWORD_H

#include "ui_password.h"

#include <QDialog>
#include <QString>

// The password prompt. Every command that sends the password opens a new one
// with exec(); the prompt keeps nothing and accepts an empty field, leaving
// the command to decide whether an empty password is sent.
class Password : public QDialog, public Ui::Password
{
    Q_OBJECT

public:
    explicit Password(QWidget *parent = nullptr, const char *name = nullptr,
                      bool modal = false, Qt::WindowFlags fl = {});

    virtual QString getPass();

protected slots:
    virtual void languageChange();
};

#endif
