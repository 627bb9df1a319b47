#ifndef BENCHWINDOW_H
#define BENCHWINDOW_H

#include "mainwindow.h"

#include <QHostAddress>

// The main window with its link state opened to the benchmarks, which run its
// socket code without the prompts and point it at a simulated device.
class BenchWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;

    using MainWindow::aimAtCurrentDevice;
    using MainWindow::curIP;
    using MainWindow::curIPnum;
    using MainWindow::curPassword;
    using MainWindow::frameLen;
    using MainWindow::missCount;
    using MainWindow::peerAddr;
    using MainWindow::pingTimer;
    using MainWindow::pollMode;
    using MainWindow::readStandardReply;
    using MainWindow::rxBuf;
    using MainWindow::sendDatagram;
    using MainWindow::timerIds;
    using MainWindow::udpPort;
    using MainWindow::waitForMore;

    // As selecting the device's row does.
    void makeCurrent(const QHostAddress &device)
    {
        curIPnum = device.toIPv4Address();
        LongToIP(curIPnum, curIP);
        peerAddr = device;
        for (QPushButton *button :
             {pushButtonMW8, pushButtonMW2, pushButtonMW3, pushButtonMW4, pushButtonMW12})
            button->setEnabled(true);
    }
};

#endif
