/*
 * Finds devices on the network and tracks the one the window talks to. Scan broadcasts a probe and
 * reads answers for twenty cycles, filling one table row for each new device. actualize turns the
 * selected row into the destination address and enables the device buttons. ping and
 * onlineCheckTick probe a typed address on a timer and show whether it answers. CheckDevice sends
 * request 1, 0, 1 and, when the device answers, makes it current in place of the table selection;
 * tableActive records which of the two holds.
 */
#include "mainwindow.h"

#include "deviceframe.h"
#include "discoveryreply.h"
#include "download.h"
#include "messages.h"

#include <QCoreApplication>
#include <QUdpSocket>
#include <vector>

namespace {

// The scan reads datagrams of up to this many bytes. The repeat filter needs at least
// RepeatCompareLength, 100 bytes, of the buffer.
constexpr int ScanBufferSize = 12288;
constexpr int ScanCycles = 20;

// The scan holds the GUI thread for seconds, so its progress box gets its
// paint events here. User input and socket notices wait, and the window's
// own timers are stopped by then, so the scan's order of work is unchanged.
void paintProgress()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                                    | QEventLoop::ExcludeSocketNotifiers);
}

} // namespace

void MainWindow::Scan()
{
    for (int row = 0; row < MainTable->rowCount(); ++row)
        for (int column = 0; column < 4; ++column)
            setCellText(row, column, QString(""));
    tableActive = 1;
    makeSocket();
    std::vector<unsigned char> buffer(ScanBufferSize, 0);
    curRow = 0;
    missCount = 0;
    StopAllTimers();
    MainTable->setFocus();

    peerAddr = QHostAddress(QHostAddress::Broadcast);
    frameLen = frame::StandardLength;
    // A frame holding only 0x49, broadcast at the standard length, is the discovery probe; replies
    // to it start 0x49, 0, 0.
    buffer[0] = 0x49;
    sendDatagram(buffer.data(), frameLen);
    // Only BufferSize bytes are cleared here; each cycle below clears the whole buffer.
    std::fill_n(buffer.begin(), BufferSize, 0);

    auto *progress = new Download(this, "mse", true);
    progress->setWindowTitle("Scaning...");
    progress->SetProg(0, ScanCycles - 1);
    progress->show();
    paintProgress();

    waitForMore(1000);
    // lastReply is cleared, so no reply from an earlier scan filters this one out.
    std::fill_n(lastReply.begin(), RepeatCompareLength, 0);

    for (int cycle = 0; cycle < ScanCycles; ++cycle) {
        std::fill(buffer.begin(), buffer.end(), 0);
        qint64 length = 0;
        // Each cycle reads once and waits 100 ms. When nothing came, it waits 300 ms more and
        // reads again.
        if (udpSock->state() == QAbstractSocket::BoundState) {
            // Any sender is taken: the devices answer from their own addresses.
            length = udpSock->readDatagram(reinterpret_cast<char *>(buffer.data()),
                                           ScanBufferSize);
            waitForMore(100);
            if (length <= 0) {
                waitForMore(300);
                length = udpSock->readDatagram(reinterpret_cast<char *>(buffer.data()),
                                               ScanBufferSize);
            }
        }

        // Only a failed read (-1) counts as a miss, and the 20th miss in a row ends the scan. When
        // the socket is not bound, length stays 0, so the cycle is not a miss and scanRow rejects
        // the empty buffer.
        if (length < 0) {
            if (++missCount > ScanCycles - 1) {
                KillAllTimers();
                showError(msg::NoDeviceFound, QColor(100, 10, 10));
                break;
            }
        } else {
            const std::optional<DeviceEntry> entry =
                scanRow(buffer.data(), length, lastReply.data());
            missCount = 0;
            if (entry) {
                setCellText(curRow, 3, entry->address);
                rowSerial[curRow] = entry->serial;
                setCellText(curRow, 0, entry->name);
                setCellText(curRow, 1, entry->status);
                setCellText(curRow, 2, entry->events);
                // curRow stops at 19, so a twentieth or later device overwrites the last row.
                if (curRow < ScanCycles - 1)
                    ++curRow;
            }
        }
        progress->SetProg(cycle, ScanCycles - 1);
        paintProgress();
    }

    progress->close();
    delete progress;
    // Selecting the first cell and calling actualize makes the first row's device the destination.
    MainTable->setCurrentCell(0, 0);
    actualize();
}

void MainWindow::actualize()
{
    // The table chooses the device only while tableActive is 1. Scan sets it to 1; CheckDevice
    // sets it to 0 when a device answers.
    if (tableActive != 1)
        return;
    curRow = qint16(MainTable->currentRow());
    const QString address = cellText(curRow, 3);
    const bool parsed = StrToIP(address, curIP);
    if (parsed)
        curIPnum = IPToLong(curIP);
    // An empty row leaves the previous device as the destination.
    peerAddr = QHostAddress(quint32(curIPnum));
    const bool valid = !address.isEmpty() && parsed;
    for (QPushButton *button :
         {pushButtonMW3, pushButtonMW4, pushButtonMW8, pushButtonMW12, pushButtonMW2})
        button->setEnabled(valid);
}

bool MainWindow::ping()
{
    textLabelOFF->setText(msg::OffLine);
    const QString text = lineEditMW1->text();
    // The running ping timer is always stopped. A new one starts only for a valid address, so a
    // bad entry leaves the label offline and nothing probing.
    stopTimer(pingTimer);
    if (StrToIP(text, curIP)) {
        textLabelOFF->setText(msg::Checking);
        curIPnum = IPToLong(curIP);
        peerAddr = QHostAddress(quint32(curIPnum));
        pingTimer = startTimer(1000);
    }
    return true;
}

// Each tick sends the 0x49 probe to peerAddr as a full standard-length frame, waits 500 ms and
// takes one datagram. An answer starting 0x49, 0, 0 shows online and schedules the next tick in 2
// s. Otherwise the label shows offline and no timer is restarted, so probing stops until ping runs
// again.
void MainWindow::onlineCheckTick()
{
    std::array<unsigned char, frame::StandardLength> probe{};
    probe[0] = 0x49;
    rxBuf.fill(0);
    // length stays -1 when the socket is not bound, and isProbeReply then fails.
    qint64 length = -1;
    keepSocketBound();
    if (udpSock->state() == QAbstractSocket::BoundState) {
        discardQueued();
        sendDatagram(probe.data(), int(probe.size()));
        waitForMore(500);
    }
    if (udpSock->state() == QAbstractSocket::BoundState) {
        pollMode = 0;
        length = takeDatagram(rxBuf.data());
    }

    stopTimer(pingTimer);
    if (isProbeReply(rxBuf.data(), length)) {
        textLabelOFF->setText(msg::OnLine);
        pingTimer = startTimer(2000);
    } else {
        textLabelOFF->setText(msg::OffLine);
    }
}

void MainWindow::SetIP()
{
    KillAllTimers();
    StrToIP(cellText(MainTable->currentRow(), 3), curIP);
    curIPnum = IPToLong(curIP);
    ShowAIP(curIPnum);
}

bool MainWindow::ConnectToIP()
{
    if (!StrToIP(lineEditMW1->text(), curIP))
        return false;
    curIPnum = IPToLong(curIP);
    CheckDevice();
    return true;
}

bool MainWindow::CheckDevice()
{
    frameLen = frame::StandardLength;
    std::array<unsigned char, BufferSize> buffer{};
    frame::putHeader(buffer.data(), 1, 0, 1);
    discardQueued();
    sendDatagram(buffer.data(), frameLen);
    readStandardReply(buffer);

    // A device that answers is the current one, whatever row is selected.
    const bool present = frame::startsWith(buffer.data(), {1, 0, 2});
    // tableActive 0 stops actualize from changing the destination when the selection moves.
    tableActive = present ? 0 : 1;
    for (QPushButton *button :
         {pushButtonMW3, pushButtonMW4, pushButtonMW8, pushButtonMW7, pushButtonMW2})
        button->setEnabled(present);
    return true;
}

QString MainWindow::cellText(int row, int column) const
{
    const QTableWidgetItem *cell = MainTable->item(row, column);
    // A cell never filled has no item and reads as empty text.
    return cell ? cell->text() : QString();
}

void MainWindow::setCellText(int row, int column, const QString &text)
{
    if (QTableWidgetItem *cell = MainTable->item(row, column))
        cell->setText(text);
    else
        MainTable->setItem(row, column, new QTableWidgetItem(text));
}
