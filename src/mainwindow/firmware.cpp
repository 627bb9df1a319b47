#include "mainwindow.h"

bool MainWindow::Firmware()
{
    return true;
}

bool MainWindow::UploadFirmware()
{
    return false;
}

void MainWindow::uploadStep()
{
}
