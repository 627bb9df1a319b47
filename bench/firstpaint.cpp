// The configurator's start-up as main() does it, quitting on the main window's
// first paint.

#include "firstpaint.h"
#include "mainwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    MainWindow window;
    FirstPaintQuit watch;
    window.installEventFilter(&watch);
    window.show();
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
