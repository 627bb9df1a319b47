#ifndef FORMSUPPORT_H
#define FORMSUPPORT_H

#include <QColor>
#include <QSize>

class QProgressBar;
class QWidget;

// Resizes a form to its design size, grown to what its layout needs.
void resizeToDesign(QWidget *form, const QSize &designSize);

// Sets the text colour of a label for every colour group.
void setForegroundColour(QWidget *widget, const QColor &colour);

// Moves a progress bar the way the old toolkit's setProgress(progress,
// total) did: the total is set only when it changes (0 makes the bar a busy
// indicator), then a progress equal to the shown one, below 0 or above a
// non-zero total is ignored, so a full bar stays full.
void setProgress(QProgressBar *bar, int progress, int total);

#endif
