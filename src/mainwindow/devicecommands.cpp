#include "mainwindow.h"

void MainWindow::SetDate()
{
}

void MainWindow::DoDateTime(unsigned char *)
{
}

bool MainWindow::ShowMonitor()
{
    return false;
}

bool MainWindow::IPchan()
{
    return false;
}

void MainWindow::SendNewIP(unsigned long)
{
}

void MainWindow::TolmAb()
{
}
