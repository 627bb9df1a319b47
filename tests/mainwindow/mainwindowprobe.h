#ifndef MAINWINDOWPROBE_H
#define MAINWINDOWPROBE_H

#include "mainwindow.h"

#include <QTimerEvent>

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
    using MainWindow::fwChunks;
    using MainWindow::fwImage;
    using MainWindow::fwLast;
    using MainWindow::fwSeq;
    using MainWindow::lastReply;
    using MainWindow::missCount;
    using MainWindow::onlineCheckTick;
    using MainWindow::peerAddr;
    using MainWindow::pingTimer;
    using MainWindow::pollMode;
    using MainWindow::rowSerial;
    using MainWindow::rxBuf;
    using MainWindow::readStandardReply;
    using MainWindow::sendDatagram;
    using MainWindow::StopAllTimers;
    using MainWindow::takeDatagram;
    using MainWindow::tableActive;
    using MainWindow::timerIds;
    using MainWindow::udpSock;

    // Starts a timer the way the online check does, so tests can watch the
    // rules that stop it.
    void startOnlineCheck(int msecs) { pingTimer = startTimer(msecs); }
    int startSpareTimer(int msecs)
    {
        spareTimer = startTimer(msecs);
        return spareTimer;
    }
    int spareTimer = 0;
    int spareFires = 0;

    // Every timer of the window that still runs, among the ids it keeps.
    bool anyTimerRunning() const
    {
        if (pingTimer > 0)
            return true;
        for (int id : timerIds)
            if (id > 0)
                return true;
        return false;
    }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() == spareTimer)
            ++spareFires;
        MainWindow::timerEvent(event);
    }
};

#endif
