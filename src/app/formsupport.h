#ifndef FORMSUPPORT_H
#define FORMSUPPORT_H

#include <QColor>
#include <QSize>

class QWidget;

// Resizes a form to its design size, grown to what its layout needs.
void resizeToDesign(QWidget *form, const QSize &designSize);

// Sets the text colour of a label for every colour group.
void setForegroundColour(QWidget *widget, const QColor &colour);

#endif
