#ifndef EVERYWINDOW_H
#define EVERYWINDOW_H

#include <QString>
#include <QStringList>

#include <memory>

class Monitor;
class QWidget;

// Every window of the program, by a short name: the boxes ("error",
// "question", "information", "upload"), the main window ("main"), the
// dialogs ("password", "new IP", "new password", "about", "clock", "scan",
// "monitor", "configuration").
QStringList everyWindow();

// Makes one of them as the program shows it, with the longest texts it can
// show (text, where a box shows a message), owned by owner (the main window's
// stand-in; the main window itself has none).
std::unique_ptr<QWidget> makeWindow(const QString &window, const QString &text, QWidget *owner);

// Fills every log with the longest records a device sends and shows them,
// as the monitor command does once they have arrived.
void showLongestRecords(Monitor &monitor);

// Whether the whole of a widget lies inside its window, not clipped by any
// widget between them (a scroll area's viewport, a page, the window).
bool wholeInWindow(QWidget *widget, QWidget *window);

#endif
