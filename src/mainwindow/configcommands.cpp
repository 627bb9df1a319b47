/*
 * Main-window device commands. Configure reads the device's block after a password prompt and lets
 * the config dialog edit it. On accept, SendConfig sends the edited block and reports the reply.
 * DafaultSet sends a password-bearing request and, on success, schedules a rescan.
 */
#include "mainwindow.h"

#include "config.h"
#include "deviceframe.h"
#include "messages.h"

void MainWindow::Configure()
{
    std::array<unsigned char, BufferSize> buffer;
    if (!readWithPassword(1, buffer))
        return;
    // Without the device's block there is nothing to edit or write back.
    if (!frame::isConfigReply(buffer.data(), replyLength))
        return;

    configDlg->SetData(buffer.data() + frame::PayloadOffset, rowSerial[curRow], QString(""),
                       curPassword, curIPnum);
    // GetData writes the edited block into rxBuf and SendConfig copies blockLength bytes from it,
    // so it starts cleared.
    rxBuf.fill(0);
    if (configDlg->exec() == QDialog::Accepted)
        SendConfig(configDlg->GetData(rxBuf.data()));
}

bool MainWindow::SendConfig(int blockLength)
{
    std::array<unsigned char, BufferSize> buffer{};
    missCount = 0;
    aimAtCurrentDevice();
    discardQueued();
    frame::putHeader(buffer.data(), 1, 0, 9);
    frame::putPassword(buffer.data(), curPassword, frame::PasswordForm::Field);
    std::copy_n(rxBuf.data(), blockLength, buffer.data() + frame::DataOffset);
    sendDatagram(buffer.data(), blockLength + 42);
    readStandardReply(buffer);

    // Only a reply beginning 1, 0, 2 counts as success; anything else, including no reply, is
    // reported as a wrong password or a refusal.
    if (frame::startsWith(buffer.data(), {1, 0, 2})) {
        showInfo(msg::ConfigAccepted);
        return true;
    }
    if (frame::isWrongPassword(buffer.data(), 1, 0, 9))
        showError(msg::ConfigWrongPassword, QColor(150, 10, 10));
    else
        showError(msg::ConfigRefused, QColor(150, 10, 10));
    return false;
}

bool MainWindow::DafaultSet()
{
    if (!askPassword())
        return false;

    std::array<unsigned char, BufferSize> request{};
    std::array<unsigned char, BufferSize> reply{};
    frame::putHeader(request.data(), 1, 0, 8);
    frame::putPassword(request.data(), curPassword, frame::PasswordForm::Cut);
    peerAddr = QHostAddress(quint32(curIPnum));
    discardQueued();
    // The length in force: 1029 right after a firmware upload started.
    SendFrame(request.data(), udpPort);
    waitForMore(200);
    // If the first read finds nothing, pollMode is cleared and a longer wait precedes a second
    // read, whose result the checks below judge.
    if (!ReadReply(reply.data(), false)) {
        pollMode = 0;
        waitForMore(1000);
        ReadReply(reply.data(), false);
    }

    if (frame::isWrongPassword(reply.data(), 1, 0, 8)) {
        refusePassword();
        return false;
    }
    if (frame::startsWith(reply.data(), {1, 0, 2})) {
        showInfo(msg::DefaultsSet);
        // Any pending rescan timer is stopped first, so repeated resets leave a single timer,
        // firing after 5000 ms.
        stopTimer(timerIds[RescanAfterDefaults]);
        timerIds[RescanAfterDefaults] = startTimer(5000);
        return true;
    }
    showError(msg::DefaultsRefused, QColor(150, 10, 10));
    return false;
}
