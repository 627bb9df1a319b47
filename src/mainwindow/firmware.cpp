/*
 * Uploads a firmware file to the current device. UploadFirmware reads and checks the file into
 * fwImage, confirms the version with the user and sends a start request with the password. When
 * the device accepts, it starts the UploadTimer, and each tick runs uploadStep, which sends chunk
 * fwSeq and moves on only after the device acknowledges it. fwSeq, fwLast and missCount carry the
 * progress between ticks. A final device answer, a cancel, too many misses or the chunk limit ends
 * the upload.
 */
#include "mainwindow.h"

#include "deviceframe.h"
#include "firmwareimage.h"
#include "infomessage.h"
#include "messages.h"
#include "writing.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

bool MainWindow::Firmware()
{
    makeSocket();
    InfoMessage question(this, "info", true);
    question.showText(msg::UploadQuestion, QColor(200, 0, 0));
    if (question.exec() == QDialog::Accepted)
        UploadFirmware();
    return true;
}

bool MainWindow::UploadFirmware()
{
    // The buffer is cleared to full capacity before each read, so no bytes of an earlier file
    // remain past this one's end.
    fwImage.assign(firmware::ImageCapacity, 0);
    StopAllTimers();

    const QString path = QFileDialog::getOpenFileName(
        this, "Choose a filename with Firmware", QString(), "(*.bin);;All   (*.*)");
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.exists())
        return false;
    // Opening a FIFO or a device would wait for data that may never come.
    if (!QFileInfo(path).isFile()) {
        showError(msg::fileUnreadable(path), QColor(150, 10, 10));
        return false;
    }
    // The whole file must fit the image buffer; a larger one is no firmware
    // this device can take.
    const qint64 size = file.size();
    if (!firmware::fitsImage(size)) {
        showError(msg::fileTooLarge(path), QColor(150, 10, 10));
        return false;
    }
    // The read must return exactly size bytes; a short read counts as unreadable.
    if (!file.open(QIODevice::ReadOnly)
        || file.read(reinterpret_cast<char *>(fwImage.data()), size) != size) {
        showError(msg::fileUnreadable(path), QColor(150, 10, 10));
        return false;
    }
    file.close();

    const unsigned char *image = fwImage.data();
    // size fits in an int because fitsImage limited it to 328704.
    switch (firmware::checkFile(image, int(size))) {
    case firmware::FileCheck::BadSignature:
        showError(msg::notFirmware(path), QColor(150, 10, 10));
        return false;
    case firmware::FileCheck::BadChecksum:
        showError(msg::BadChecksum, QColor(150, 10, 10));
        return false;
    case firmware::FileCheck::TooMuchData:
        showError(msg::tooMuchData(path), QColor(150, 10, 10));
        return false;
    case firmware::FileCheck::Valid:
        break;
    }
    const QString version = firmware::versionText(image);
    {
        InfoMessage question(this, "info", true);
        question.showText(msg::versionQuestion(version), QColor(0, 0, 120));
        if (question.exec() != QDialog::Accepted)
            return false;
    }
    if (!askPassword())
        return false;

    std::array<unsigned char, BufferSize> request{};
    std::array<unsigned char, BufferSize> reply{};
    aimAtCurrentDevice();
    discardQueued();
    firmware::putStartRequest(request.data(), image, curPassword);
    SendFrame(request.data(), frame::DevicePort);
    bool got = ReadReply(reply.data(), false);
    if (!got) {
        pollMode = 0;
        waitForMore(1000);
        got = ReadReply(reply.data(), true);
    }

    // In startAnswer, a missing reply counts as NoAnswer only after the wrong-password and refusal
    // tests have failed.
    switch (firmware::startAnswer(reply.data(), got)) {
    case firmware::StartAnswer::WrongPassword:
        refusePassword();
        return false;
    case firmware::StartAnswer::Refused:
        KillAllTimers();
        showError(msg::FirmwareRefused, QColor(180, 30, 30));
        return false;
    case firmware::StartAnswer::NoAnswer:
    case firmware::StartAnswer::Other:
        return false;
    case firmware::StartAnswer::Accepted:
        break;
    }

    fwSeq = 0;
    // fwLast starts below fwSeq, so the first tick sees progress and resets missCount.
    fwLast = -5;
    frameLen = frame::ChunkLength;
    missCount = 0;
    fwChunks = firmware::chunkCount(firmware::dataLength(image));
    writeDlg->UpdateBar(0, unsigned(fwChunks - 1));
    writeDlg->SetVersion(msg::uploading(version));
    writeDlg->show();
    timerIds[UploadTimer] = startTimer(100);
    return true;
}

void MainWindow::uploadStep()
{
    // missCount grows on each tick in which fwSeq did not move. A tick with no reply also adds one
    // at the failed read, so the 26th silent tick in a row passes 50: 2 × 26 − 1 = 51.
    if (fwLast < fwSeq) {
        missCount = 0;
        fwLast = fwSeq;
    } else {
        ++missCount;
    }

    // Closing the progress dialog cancels the upload. The timer stops and one pending reply is
    // read, and the current chunk is still sent once before returning.
    const bool cancelled = writeDlg->isHidden();
    if (cancelled) {
        stopTimer(timerIds[UploadTimer]);
        ReadReply(rxBuf.data(), false);
        showError(msg::UploadCancelled, QColor(150, 10, 10));
    }

    frameLen = frame::ChunkLength;
    std::array<unsigned char, frame::ChunkLength> chunk{};
    firmware::putChunk(chunk.data(), fwImage.data(), fwSeq);
    // What is queued answers an earlier chunk (late, or sent twice): taken
    // for this one, it would skip a chunk the device never stored. The
    // discard removes only what has already arrived; an answer that comes
    // after it is still taken for this chunk.
    discardQueued();
    SendFrame(chunk.data(), frame::DevicePort);
    if (cancelled)
        return;

    rxBuf.fill(0);
    if (!ReadReply(rxBuf.data(), true)) {
        if (++missCount > 50) {
            StopAllTimers();
            writeDlg->close();
            showError(msg::NoReply, QColor(100, 10, 10));
        }
        return;
    }

    // Any other code, including -1 for a reply that is no chunk reply, leaves fwSeq unchanged, so
    // the next tick sends the same chunk.
    switch (firmware::chunkReplyCode(rxBuf.data())) {
    case firmware::Acknowledged:
        ++fwSeq;
        writeDlg->UpdateBar(unsigned(fwSeq), unsigned(fwChunks - 1));
        missCount = 0;
        break;
    case firmware::WrongDevice:
        KillAllTimers();
        writeDlg->close();
        showError(msg::wrongDevice(firmware::versionText(fwImage.data())),
                  QColor(150, 10, 10));
        break;
    case firmware::Blocked:
        KillAllTimers();
        writeDlg->close();
        showError(msg::DeviceBlocked, QColor(150, 10, 10));
        break;
    case firmware::Complete:
        writeDlg->close();
        KillAllTimers();
        showInfo(msg::FirmwareUploaded, "imse");
        break;
    case firmware::CrcError:
        writeDlg->close();
        KillAllTimers();
        showError(msg::CrcError, QColor(150, 10, 10));
        break;
    default:
        break;
    }
    // This limit is reached when replies keep coming but none is an acknowledgement, since each
    // such tick adds one at the top.
    if (missCount > 50) {
        StopAllTimers();
        writeDlg->close();
        showError(msg::PacketTimeout, QColor(100, 10, 10));
    }
    // Every chunk number is used and the device never said it was done:
    // the user must not be left guessing.
    if (fwSeq >= firmware::MaxChunks) {
        KillAllTimers();
        writeDlg->close();
        showError(msg::UploadUnconfirmed, QColor(100, 10, 10));
    }
}
