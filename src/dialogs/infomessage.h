#ifndef INFOMESSAGE_H
#define INFOMESSAGE_H

#include "ui_infomessage.h"

#include <QColor>
#include <QDialog>
#include <QSize>

// The yes/no question box. The caller sets the question with showText and
// waits in exec(): only Yes accepts.
class InfoMessage : public QDialog, public Ui::InfoMessage
{
    Q_OBJECT

public:
    explicit InfoMessage(QWidget *parent = nullptr, const char *name = nullptr,
                         bool modal = false, Qt::WindowFlags fl = {});

public slots:
    virtual void showText(const QString &text, const QColor &colour);

protected slots:
    virtual void languageChange();

private:
    // The design's minimum; the box grows beyond it to show its text.
    QSize designMinimum;
};

#endif
