/*
 * Runs the device commands started from the main window: reading and setting the device clock,
 * reading the monitor logs one record at a time, changing a device's IP address and showing the
 * about box. Each command builds a request in a zero-filled buffer with the frame helpers, drops
 * queued datagrams, sends the request and reads the reply. The members rxBuf, frameLen and
 * replyLength are shared with the rest of the window. The monitor read sets frameLen to the
 * monitor length and restores the standard length before it returns. The monitor read first
 * decodes a status reply, then asks for each record by index and puts it into one of the monitor
 * dialog's three logs.
 */
#include "mainwindow.h"

#include "changeip.h"
#include "datetime.h"
#include "deviceframe.h"
#include "messageerr.h"
#include "messages.h"
#include "monitor.h"
#include "monitorreply.h"
#include "tolmabout.h"

void MainWindow::SetDate()
{
    std::array<unsigned char, BufferSize> buffer;
    if (!readWithPassword(6, buffer))
        return;
    // The clock dialog opens only for a reply of at least ClockReplyLength bytes that starts 1, 0,
    // 2. Its time bytes start at PayloadOffset.
    if (!frame::isClockReply(buffer.data(), replyLength))
        return;

    StopAllTimers();
    unsigned char time[devicetime::Length];
    std::copy_n(buffer.data() + frame::PayloadOffset, devicetime::Length, time);
    bool accepted = false;
    {
        // The dialog lives in its own block, so it is destroyed before the new time goes out.
        DateTime dialog(this, "datumacas", true);
        dialog.setData(time);
        accepted = dialog.exec() == QDialog::Accepted;
        if (accepted)
            dialog.getData(time);
    }
    if (accepted)
        DoDateTime(time);
}

void MainWindow::DoDateTime(unsigned char *time)
{
    rxBuf.fill(0);
    aimAtCurrentDevice();
    discardQueued();
    // Request 1, 0, 7 carries the password in the 30-byte field. Seven time bytes follow at
    // DataOffset, which is 3 + 30 = 33.
    frame::putHeader(rxBuf.data(), 1, 0, 7);
    frame::putPassword(rxBuf.data(), curPassword, frame::PasswordForm::Field);
    std::copy_n(time, 7, rxBuf.data() + frame::DataOffset);
    sendDatagram(rxBuf.data(), frameLen + 3);
    readStandardReply(rxBuf);

    // A reply of 1, 0, 7, 4 means a wrong password and 1, 0, 2 means the clock was set. Any other
    // reply, or none, shows no message.
    if (frame::isWrongPassword(rxBuf.data(), 1, 0, 7)) {
        refusePassword();
    } else if (frame::startsWith(rxBuf.data(), {1, 0, 2})) {
        showInfo(msg::ClockSet);
    }
}

bool MainWindow::ShowMonitor()
{
    curPassword = "";
    int records = -1;
    int failures = 0;
    monitorreply::LogSlots logSlots;
    monitorreply::TakenReplies taken;
    monitorreply::RecordCopies copies;

    if (!askPassword())
        return false;

    rxBuf.fill(0);
    missCount = 0;
    peerAddr = QHostAddress(quint32(curIPnum));
    discardQueued();
    // Request 5, 1, 1 carries the whole Base64 password and is sent at MonitorLength, 80 bytes.
    frame::putHeader(rxBuf.data(), 5, 1, 1);
    frame::putPassword(rxBuf.data(), curPassword, frame::PasswordForm::Whole);
    frameLen = frame::MonitorLength;
    sendDatagram(rxBuf.data(), frameLen);

    // Up to three reads are made, after waits of 200, 500 and 500 ms. Only the last read passes
    // true to ReadReply.
    waitForMore(200);
    rxBuf.fill(0);
    pollMode = 0;
    if (!ReadReply(rxBuf.data(), false)) {
        waitForMore(500);
        if (!ReadReply(rxBuf.data(), false)) {
            waitForMore(500);
            if (!ReadReply(rxBuf.data(), true)) {
                frameLen = frame::StandardLength;
                return false;
            }
        }
    }

    monitorreply::StatusReply status = monitorreply::decodeStatus(rxBuf.data(), replyLength);
    if (status.kind == monitorreply::StatusKind::Status) {
        records = status.offered;
        // The dialog shows the records of this read alone.
        monitorDlg->clearLogs();
        monitorDlg->show();
        monitorDlg->ShowStat(status.status.data());
    }
    if (status.kind == monitorreply::StatusKind::WrongPassword) {
        refusePassword();
        frameLen = frame::StandardLength;
        return false;
    }

    // records stays -1 unless a status reply gave the number offered; recordsToAsk then decides
    // how many indexes the loop asks for.
    records = monitorreply::recordsToAsk(records);
    for (int index = 0; index < records; ++index) {
        rxBuf.fill(0);
        frame::putHeader(rxBuf.data(), 5, 0, 1);
        // Byte 3 of request 5, 0, 1 is the record index.
        rxBuf[3] = static_cast<unsigned char>(index);
        // Surplus answers to an earlier request would become the next
        // records. The discard removes only what has already arrived; the
        // read passes over what comes later.
        discardQueued();
        copies.asking(index);
        SendFrame(rxBuf.data(), udpPort);
        if (readRecordAnswer(taken, copies) != RecordAnswer::Record) {
            // A lost record is asked again, except record 0. When only copies
            // came, the device did answer: no message, but the answer to
            // this request is lost all the same.
            ++failures;
            // Lowering index before continue makes the loop's ++index ask the same index again: if
            // index 4 fails, it becomes 3 and then 4 again. failures counts misses in a row, and
            // the 11th in a row ends the loop.
            if (index > 0)
                --index;
            if (failures > 10)
                break;
            continue;
        }
        failures = 0;
        // place picks the log (0, 1 or 2) and the offset inside it. Any other log value leaves the
        // record unshown.
        const monitorreply::Placement placement = logSlots.place(rxBuf.data(), replyLength);
        unsigned char *record = rxBuf.data() + monitorreply::RecordOffset;
        if (placement.log == 0)
            monitorDlg->setData1(record, placement.offset, logrecord::Length);
        else if (placement.log == 1)
            monitorDlg->setData2(record, placement.offset, logrecord::Length);
        else if (placement.log == 2)
            monitorDlg->setData3(record, placement.offset, logrecord::Length);
    }
    frameLen = frame::StandardLength;

    if (records >= 0) {
        monitorDlg->showData();
        monitorDlg->show();
    } else {
        showError(msg::MonitorFailed, QColor(150, 10, 10));
    }
    if (failures > 10)
        showError(msg::MonitorTimeout, QColor(150, 10, 10));
    // True once the monitor request was answered with something other than a wrong-password reply,
    // even when no record came.
    return true;
}

// Each request gets up to three reads: one at once, one after 300 ms and one after 500 ms. When
// all three fail, a repeated copy stands in for the record. Whatever is taken goes into taken, so
// later duplicates of it count as copies. Without a record, the result is OnlyCopies when copies
// came for this request; otherwise a no-reply message is shown and the result is Nothing.
MainWindow::RecordAnswer MainWindow::readRecordAnswer(monitorreply::TakenReplies &taken,
                                                      monitorreply::RecordCopies &copies)
{
    // Only a record reply answers. A copy of one already taken is kept back:
    // when this record's own answer is lost, the copy may be all that comes.
    const ReplyTest answers = [&](const unsigned char *reply, qint64 length) {
        if (!monitorreply::isRecordReply(reply, length))
            return false;
        if (!taken.isCopy(reply, length))
            return true;
        copies.add(reply, length);
        return false;
    };
    rxBuf.fill(0);
    bool got = readAnswer(rxBuf.data(), answers);
    if (!got) {
        waitForMore(300);
        got = readAnswer(rxBuf.data(), answers);
    }
    if (!got) {
        waitForMore(500);
        got = readAnswer(rxBuf.data(), answers);
    }
    if (!got) {
        // Two records of a log may be alike, byte 3 included: the same copy
        // for a repeated request is this record.
        const QByteArray again = copies.repeated();
        if (!again.isEmpty()) {
            rxBuf.fill(0);
            std::copy(again.begin(), again.end(), rxBuf.begin());
            // replyLength is set as a read would set it, so taken.add and place see the copy's
            // size.
            replyLength = again.size();
            got = true;
        }
    }
    if (got) {
        taken.add(rxBuf.data(), replyLength);
        return RecordAnswer::Record;
    }
    if (copies.cameNow())
        return RecordAnswer::OnlyCopies;
    showNoReply();
    return RecordAnswer::Nothing;
}

bool MainWindow::IPchan()
{
    KillAllTimers();
    auto *dialog = new ChangeIP(this, "info", true);
    dialog->L1text(QString("%1.%2.%3.%4").arg(curIP[0]).arg(curIP[1]).arg(curIP[2]).arg(curIP[3]));
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // A rejected dialog gives 0, and so does an accepted one whose address is 0. Either way
    // nothing is sent.
    const unsigned long address = accepted ? dialog->getNewIP() : 0;
    // The dialog goes once answered, or with the error box it shows for a
    // bad address, its child, when that box is closed.
    if (MessageErr *box = dialog->findChild<MessageErr *>())
        connect(box, &QObject::destroyed, dialog, &QObject::deleteLater);
    else
        delete dialog;
    if (address == 0)
        return false;
    SendNewIP(address);
    return true;
}

void MainWindow::SendNewIP(unsigned long address)
{
    missCount = 0;
    KillAllTimers();
    frameLen = frame::StandardLength;
    // curIP takes the new address before sending; request 3, 0, 1 carries its four bytes at 3 to
    // 6.
    LongToIP(address, curIP);

    std::array<unsigned char, BufferSize> buffer{};
    frame::putHeader(buffer.data(), 3, 0, 1);
    std::copy_n(curIP, 4, buffer.data() + 3);
    // This request goes to the broadcast address, not to the current device.
    peerAddr = QHostAddress(QHostAddress::Broadcast);
    discardQueued();
    sendDatagram(buffer.data(), frameLen);

    buffer.fill(0);
    pollMode = 0;
    // The second read's result is not tested: if nothing came, the buffer stays zero and fails the
    // 3, 0, 2 test below.
    if (!ReadReply(buffer.data(), false)) {
        waitForMore(500);
        ReadReply(buffer.data(), false);
    }
    if (frame::startsWith(buffer.data(), {3, 0, 2}))
        showInfo(msg::NewIPAccepted);
    else
        showError(msg::NewIPRefused, QColor(150, 10, 10));

    // Any pending RescanAfterIP timer is stopped first, so only one 5-second timer runs.
    stopTimer(timerIds[RescanAfterIP]);
    timerIds[RescanAfterIP] = startTimer(5000);
}

void MainWindow::TolmAb()
{
    KillAllTimers();
    auto *about = new TolmAbout(this, "about", Qt::Dialog);
    // WA_DeleteOnClose frees the box when it closes, so no pointer to it is kept.
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setWindowModality(Qt::ApplicationModal);
    about->show();
}
