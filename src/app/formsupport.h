#ifndef FORMSUPPORT_H
#define FORMSUPPORT_H

#include <QColor>
#include <QSize>

class QPixmap;
class QProgressBar;
class QString;
class QTableWidget;
class QWidget;

// Resizes a form to its design size, grown to what its layout needs.
void resizeToDesign(QWidget *form, const QSize &designSize);

// The old toolkit's layouts raised a window's minimum size to what its
// contents need, so a box grew to its text. An explicit minimum stops that
// here, so this raises a widget's or window's minimum from its design
// minimum to what its contents need now and grows it to that. Call it after
// a text changes, for the label first, then for its window.
void growToContents(QWidget *widget, const QSize &designMinimum);

// A built-in picture (":/images/<name>") drawn for the screens' device pixel
// ratio: above 1 the picture drawn at twice the size, "<name>@2x.png", as
// QIcon takes it by itself.
QPixmap picture(const QString &name);

// The width a table column needs to show text whole in one of its cells.
int cellTextWidth(const QTableWidget *table, const QString &text);

// The width a table column needs to show its longest cell whole.
int longestCellWidth(const QTableWidget *table, int column);

// Widens a table to show all its columns side by side; its own minimum
// width stays a minimum.
void showAllColumns(QTableWidget *table);

// Sets the text colour of a label for every colour group.
void setForegroundColour(QWidget *widget, const QColor &colour);

// Moves a progress bar the way the old toolkit's setProgress(progress,
// total) did: the total is set only when it changes (0 makes the bar a busy
// indicator), then a progress equal to the shown one, below 0 or above a
// non-zero total is ignored, so a full bar stays full.
void setProgress(QProgressBar *bar, int progress, int total);

#endif
