#include "mainwindow.h"

void MainWindow::Configure()
{
}

bool MainWindow::SendConfig(int)
{
    return false;
}

bool MainWindow::DafaultSet()
{
    return false;
}
