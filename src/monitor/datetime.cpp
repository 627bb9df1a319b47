#include "datetime.h"

#include "formsupport.h"
#include "records.h"
#include "windowfit.h"

DateTime::DateTime(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? name : "DateTime");
    setModal(modal);
    setupUi(this);
    languageChange();
    // Its design minimum is narrower than four digits in most fonts.
    spinBoxYe->setMinimumWidth(qMax(spinBoxYe->minimumWidth(), spinBoxYe->sizeHint().width()));
    resizeToDesign(this, QSize(244, 187));
    fitToScreen(this);
    connect(pushButtonDT1, &QPushButton::clicked, this, &QDialog::accept);
    connect(pushButtonDT2, &QPushButton::clicked, this, &QDialog::reject);
    for (QSpinBox *box : {spinBoxYe, spinBoxMo, spinBoxDa, spinBoxHo, spinBoxMi, spinBoxSe})
        connect(box, &QSpinBox::valueChanged, this, &DateTime::actualize);
}

// Two-digit look for everything but the year.
void DateTime::actualize()
{
    for (QSpinBox *box : {spinBoxMo, spinBoxDa, spinBoxHo, spinBoxMi, spinBoxSe})
        box->setPrefix(box->value() < 10 ? QStringLiteral("0") : QString());
}

void DateTime::setData(unsigned char *record)
{
    using namespace devicetime;
    spinBoxYe->setValue(record[Year] + BaseYear);
    spinBoxMo->setValue(record[Month]);
    spinBoxDa->setValue(record[Day]);
    // The caller sends this buffer back as it stands, so the weekday is
    // corrected there too.
    limitWeekday(record);
    comboBoxD->setCurrentIndex(record[Weekday]);
    spinBoxHo->setValue(record[Hour]);
    spinBoxMi->setValue(record[Minute]);
    spinBoxSe->setValue(record[Second]);
    actualize();
}

void DateTime::getData(unsigned char *record)
{
    using namespace devicetime;
    // A number still being typed counts as it stands.
    for (QSpinBox *box : {spinBoxYe, spinBoxMo, spinBoxDa, spinBoxHo, spinBoxMi, spinBoxSe})
        box->interpretText();
    record[Year] = static_cast<unsigned char>(spinBoxYe->value() - BaseYear);
    record[Month] = static_cast<unsigned char>(spinBoxMo->value());
    record[Day] = static_cast<unsigned char>(spinBoxDa->value());
    record[Weekday] = static_cast<unsigned char>(comboBoxD->currentIndex());
    record[Hour] = static_cast<unsigned char>(spinBoxHo->value());
    record[Minute] = static_cast<unsigned char>(spinBoxMi->value());
    record[Second] = static_cast<unsigned char>(spinBoxSe->value());
}

void DateTime::languageChange()
{
    retranslateUi(this);
}
