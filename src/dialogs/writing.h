#ifndef WRITING_H
#define WRITING_H

#include "ui_writing.h"

#include <QDialog>
#include <QString>

// The firmware upload's progress box. Not modal; the user cancels a running
// upload by closing it, which only hides it, and the upload watches for that.
class Writing : public QDialog, public Ui::Writing
{
    Q_OBJECT

public:
    explicit Writing(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                     Qt::WindowFlags fl = {});

public slots:
    virtual void SetVersion(const QString &text);
    virtual void UpdateBar(unsigned int current, unsigned int total);

protected slots:
    virtual void languageChange();
};

#endif
