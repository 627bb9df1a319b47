#ifndef DOWNLOAD_H
#define DOWNLOAD_H

#include "ui_download.h"

#include <QDialog>

// The progress box a scan shows while it reads the devices' replies.
class Download : public QDialog, public Ui::Download
{
    Q_OBJECT

public:
    explicit Download(QWidget *parent = nullptr, const char *name = nullptr,
                      bool modal = false, Qt::WindowFlags fl = {});

public slots:
    virtual void SetProg(int progress, int total);
    virtual void SetText(const QString &text);

protected slots:
    virtual void languageChange();
};

#endif
