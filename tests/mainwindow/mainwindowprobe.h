#ifndef MAINWINDOWPROBE_H
#define MAINWINDOWPROBE_H

#include "mainwindow.h"

// Opens the main window's link state to the tests.
class MainWindowProbe : public MainWindow
{
public:
    using MainWindow::MainWindow;

    using MainWindow::curIP;
    using MainWindow::curIPnum;
    using MainWindow::curPassword;
    using MainWindow::curRow;
    using MainWindow::frameLen;
    using MainWindow::fwImage;
    using MainWindow::lastReply;
    using MainWindow::missCount;
    using MainWindow::peerAddr;
    using MainWindow::pingTimer;
    using MainWindow::pollMode;
    using MainWindow::rowSerial;
    using MainWindow::rxBuf;
    using MainWindow::StopAllTimers;
    using MainWindow::tableActive;
    using MainWindow::timerIds;
    using MainWindow::udpSock;

    // Starts a timer the way the online check does, so tests can watch the
    // rules that stop it.
    void startOnlineCheck(int msecs) { pingTimer = startTimer(msecs); }
    int startSpareTimer(int msecs) { return startTimer(msecs); }
};

#endif
