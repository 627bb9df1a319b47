#include "formsupport.h"

#include <QPalette>
#include <QProgressBar>
#include <QWidget>

void resizeToDesign(QWidget *form, const QSize &designSize)
{
    form->resize(designSize.expandedTo(form->minimumSizeHint()));
}

void setForegroundColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void setProgress(QProgressBar *bar, int progress, int total)
{
    if (bar->maximum() != total)
        bar->setRange(0, total);
    if (progress == bar->value() || progress < 0 || (total > 0 && progress > total))
        return;
    bar->setValue(progress);
}
