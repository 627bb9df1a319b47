#ifndef NEWPAS_H
#define NEWPAS_H

#include "ui_newpas.h"

#include <QDialog>

// Asks for the old password and the new one twice. The configuration dialog
// hands in the password it holds and takes the new one after an accept.
class NewPas : public QDialog, public Ui::NewPas
{
    Q_OBJECT

public:
    explicit NewPas(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                    Qt::WindowFlags fl = {});

    virtual void setOldPass(const QString &password);
    virtual QString getNewPass();

public slots:
    virtual bool check();

protected slots:
    virtual void languageChange();

private:
    // Kept only as long as this dialog, so no password outlives its use.
    QString oldPassword;
    QString newPassword;
};

#endif
