#include "formsupport.h"

#include <QPalette>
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
