#ifndef CONFIG_H
#define CONFIG_H

#include "configblock.h"
#include "ui_config.h"

#include <QColor>
#include <QDialog>

#include <vector>

class MessageErr;
class QRegularExpressionValidator;

// The configuration dialog: shows a block received from the device, checks
// the edited form and packs the block to be written back. It never talks to
// the device; the main window hands the block in and takes it out.
class Config : public QDialog, public Ui::Config
{
    Q_OBJECT

public:
    explicit Config(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                    Qt::WindowFlags fl = {});
    ~Config() override;

    virtual bool RawWrite();
    virtual int GetData(unsigned char *dest);

public slots:
    virtual void SetData(unsigned char *block, const QString &serial, const QString &,
                         const QString &password, unsigned long);
    virtual void ShowValues();
    virtual void RawRead();
    virtual bool ChangePass();
    virtual void DoConfigure();
    virtual void test();
    virtual void actualize();

protected slots:
    virtual void languageChange();

public:
    // The same coding as the password prompts use, so the device stores the
    // password in the form it will later receive.
    virtual int sifrpass(const QString &password, unsigned char *out);

protected:
    std::vector<unsigned char> blockBuffer;
    int builtLength = 0;
    QString devicePassword;
    QString serialNumber;
    configblock::Values parsed;
    MessageErr *errorBox = nullptr;
    const QColor errorColour = QColor(100, 10, 10);
    QRegularExpressionValidator *macValidator = nullptr;

private:
    void init();
    void destroy();
    configblock::Values formValues() const;
    QLineEdit *lineEditFor(configblock::Field field) const;
    int pageOf(QWidget *widget) const;
};

#endif
