#include "mainwindow.h"

#include "deviceframe.h"
#include "infomes2.h"
#include "messages.h"
#include "messageerr.h"
#include "password.h"
#include "texthelpers.h"

#include <QUdpSocket>
#include <sys/socket.h>

void MainWindow::makeSocket()
{
    // Datagrams still queued on the old socket are lost with it.
    delete udpSock;
    udpSock = new QUdpSocket;
    // Bound at once: an unbound socket cannot wait for a reply, and an IPv4
    // socket reports senders in the form the device address is compared in.
    udpSock->bind(QHostAddress::AnyIPv4, 0);
    const int enable = 1;
    setsockopt(int(udpSock->socketDescriptor()), SOL_SOCKET, SO_BROADCAST, &enable,
               sizeof enable);
}

void MainWindow::keepSocketBound()
{
    // The toolkit closes a socket after some errors; an unbound socket
    // neither waits nor reads, and at its next send the toolkit would bind
    // it to both protocols by itself.
    if (udpSock->state() != QAbstractSocket::BoundState)
        makeSocket();
}

bool MainWindow::waitForMore(int msecs)
{
    keepSocketBound();
    replyDeadline.setRemainingTime(msecs);
    return udpSock->waitForReadyRead(msecs);
}

bool MainWindow::writeToPeer(const unsigned char *buf, int length, unsigned short port)
{
    keepSocketBound();
    const qint64 sent =
        udpSock->writeDatagram(reinterpret_cast<const char *>(buf), length, peerAddr, port);
    // A socket whose send failed (no route, the link down) is closed by the
    // toolkit at its next wait: the next request goes through a new one.
    if (sent < 0)
        makeSocket();
    return sent == length;
}

bool MainWindow::SendFrame(unsigned char *buf, unsigned short port)
{
    writeToPeer(buf, frameLen, port);
    waitForMore(200);
    return true;
}

void MainWindow::sendDatagram(const unsigned char *buf, int length)
{
    replyDeadline = QDeadlineTimer();
    writeToPeer(buf, length, udpPort);
}

bool MainWindow::isFromPeer(const QHostAddress &sender) const
{
    if (peerAddr == QHostAddress(QHostAddress::Broadcast))
        return true;
    // A socket bound to both protocols reports a device as ::ffff:a.b.c.d.
    bool isIPv4 = false;
    const quint32 address = sender.toIPv4Address(&isIPv4);
    return isIPv4 && address == peerAddr.toIPv4Address();
}

void MainWindow::discardQueued()
{
    // Whatever is queued now answers an earlier request, or none.
    char byte;
    while (udpSock->state() == QAbstractSocket::BoundState && udpSock->hasPendingDatagrams()) {
        if (udpSock->readDatagram(&byte, 1) < 0)
            break;
    }
}

bool MainWindow::readStandardReply(std::array<unsigned char, BufferSize> &buffer)
{
    waitForMore(200);
    buffer.fill(0);
    pollMode = 0;
    if (ReadReply(buffer.data(), false))
        return true;
    waitForMore(500);
    return ReadReply(buffer.data(), true);
}

qint64 MainWindow::takeDatagram(unsigned char *into, const ReplyTest &answers)
{
    // Datagrams are read aside first, so that one that is dropped leaves no
    // trace in the caller's buffer. The extra byte tells a datagram too long
    // for the buffer, which is dropped whole: no host on the network can cut
    // the link by sending one.
    std::array<unsigned char, BufferSize + 1> datagram;
    qint64 taken = -1;
    while (udpSock->state() == QAbstractSocket::BoundState) {
        QHostAddress sender;
        const qint64 length = udpSock->readDatagram(reinterpret_cast<char *>(datagram.data()),
                                                    datagram.size(), &sender);
        if (length < 0) {
            // A dropped datagram may have ended the wait before this read:
            // the wait goes on to its own end, so that a flood cannot make
            // a device that answers in time look silent.
            if (replyDeadline.hasExpired()
                || !udpSock->waitForReadyRead(int(replyDeadline.remainingTime())))
                break;
            continue;
        }
        if (length > BufferSize)
            continue;
        if (!isFromPeer(sender))
            continue;
        if (answers && !answers(datagram.data(), frame::contentLength(length)))
            continue;
        std::copy_n(datagram.data(), length, into);
        taken = length;
        break;
    }
    // Each wait serves the one read after it.
    replyDeadline = QDeadlineTimer();
    return taken;
}

bool MainWindow::ReadReply(unsigned char *dest, bool showError)
{
    const bool read = readAnswer(dest, {});
    if (!read && showError)
        showNoReply();
    return read;
}

bool MainWindow::readAnswer(unsigned char *dest, const ReplyTest &answers)
{
    const qint64 length = takeDatagram(rxBuf.data(), answers);
    if (length >= 0) {
        const qint64 content = frame::contentLength(length);
        if (dest != rxBuf.data())
            std::copy_n(rxBuf.data(), content, dest);
        else
            std::fill(rxBuf.begin() + content, rxBuf.begin() + length, 0);
        replyLength = content;
        return true;
    }
    replyLength = 0;

    if (pollMode == 0)
        missCount = 51;
    if (missCount > 50) {
        StopAllTimers();
        pollMode = 1;
    }
    return false;
}

void MainWindow::showNoReply()
{
    // Only once the read has given the device up.
    if (missCount > 50)
        showError(msg::NoReply, QColor(100, 10, 10));
}

void MainWindow::showError(const QString &text, const QColor &colour)
{
    errDlg->ShowText(text, colour);
    errDlg->show();
}

void MainWindow::refusePassword()
{
    KillAllTimers();
    showError(msg::WrongPassword, QColor(180, 30, 30));
    curPassword = "";
}

void MainWindow::aimAtCurrentDevice()
{
    peerAddr = QHostAddress(quint32(curIPnum));
    frameLen = frame::StandardLength;
}

bool MainWindow::readWithPassword(unsigned char subCommand,
                                  std::array<unsigned char, BufferSize> &buffer)
{
    askPassword();
    if (curPassword.isEmpty())
        return false;

    buffer.fill(0);
    missCount = 0;
    aimAtCurrentDevice();
    discardQueued();
    frame::putHeader(buffer.data(), 1, 0, subCommand);
    frame::putPassword(buffer.data(), curPassword, frame::PasswordForm::Whole);
    sendDatagram(buffer.data(), frameLen + 3);
    readStandardReply(buffer);
    if (frame::isWrongPassword(buffer.data(), 1, 0, subCommand)) {
        refusePassword();
        return false;
    }
    return true;
}

void MainWindow::showInfo(const QString &text, const char *name)
{
    auto *box = new InfoMes2(this, name, true);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->SetText(text);
    box->show();
}

bool MainWindow::askPassword()
{
    Password prompt(this, "pas", true);
    const bool accepted = prompt.exec() == QDialog::Accepted;
    curPassword = accepted ? prompt.getPass() : QString("");
    return accepted;
}

void MainWindow::stopTimer(int &id)
{
    if (id > 0)
        killTimer(id);
    id = TimerStopped;
}

void MainWindow::KillAllTimers()
{
    for (int &id : timerIds)
        stopTimer(id);
}

void MainWindow::StopAllTimers()
{
    stopTimer(pingTimer);
    KillAllTimers();
}

bool MainWindow::RequestLogin()
{
    missCount = 0;
    KillAllTimers();
    aimAtCurrentDevice();
    std::array<unsigned char, BufferSize> request{};
    frame::putHeader(request.data(), 1, 0, 1);
    sendDatagram(request.data(), frameLen + 3);
    readStandardReply(request);
    timerIds[LoginTimer] = startTimer(100);
    return true;
}

void MainWindow::StopL()
{
    KillAllTimers();
    missCount = 0;
}

void MainWindow::TimerUpdate()
{
}

void MainWindow::TimeOut(int id)
{
    if (id > 0)
        killTimer(id);
}

unsigned long MainWindow::IPToLong(unsigned char *ip)
{
    return ::IPToLong(ip);
}

bool MainWindow::StrToIP(const QString &text, unsigned char *out)
{
    return ::StrToIP(text, out);
}

void MainWindow::LongToIP(unsigned long value, unsigned char *out)
{
    ::LongToIP(value, out);
}

int MainWindow::sifrpass(const QString &password, unsigned char *out)
{
    return ::sifrpass(password, out);
}
