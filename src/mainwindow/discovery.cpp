#include "mainwindow.h"

void MainWindow::Scan()
{
}

void MainWindow::actualize()
{
}

bool MainWindow::ping()
{
    return true;
}

void MainWindow::onlineCheckTick()
{
}

void MainWindow::SetIP()
{
}

bool MainWindow::ConnectToIP()
{
    return false;
}

bool MainWindow::CheckDevice()
{
    return true;
}

QString MainWindow::cellText(int row, int column) const
{
    const QTableWidgetItem *cell = MainTable->item(row, column);
    return cell ? cell->text() : QString();
}
