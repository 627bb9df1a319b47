#include "tolmabout.h"

#include "formsupport.h"
#include "tolmversion.h"
#include "windowfit.h"

TolmAbout::TolmAbout(QWidget *parent, const char *name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    setObjectName(name ? name : "TolmAbout");
    setupUi(this);
    languageChange();
    resizeToDesign(this, QSize(258, 110));
    fitToScreen(this);
    connect(pushButtonAbout, &QPushButton::clicked, this, &QWidget::close);
}

void TolmAbout::languageChange()
{
    retranslateUi(this);
    // The version comes from the build, so it never disagrees with the package.
    textLabel7->setText(tr("Professional UPS monitor with GSM gateway\nVersion %1")
                            .arg(QStringLiteral(TOLM_VERSION)));
}
