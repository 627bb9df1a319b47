/*
 * Runs the configurator: shows the main window and ends the event loop once the last window
 * closes.
 */
#include "mainwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    MainWindow window;
    window.show();
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
