#ifndef MESSAGEERR_H
#define MESSAGEERR_H

#include "ui_messageerr.h"

#include <QColor>
#include <QDialog>
#include <QSize>

// The error box: one message in the caller's colour and an OK button. The
// caller shows it with show() and goes on; a later message replaces the text.
class MessageErr : public QDialog, public Ui::MessageErr
{
    Q_OBJECT

public:
    explicit MessageErr(QWidget *parent = nullptr, const char *name = nullptr,
                        bool modal = false, Qt::WindowFlags fl = {});

public slots:
    virtual void ShowText(const QString &text, const QColor &colour);

protected slots:
    virtual void languageChange();

private:
    // The design's minimum; the box grows beyond it to show its text.
    QSize designMinimum;
    QSize labelMinimum;
};

#endif
