/*
 * Drives the window's firmware upload against a simulated device and checks both what reaches the
 * device and what the window shows. Each test queues answers in the modal script for the warning,
 * file, version and password dialogs. It then calls Firmware or UploadFirmware and waits for the
 * upload's timer slot to read -10 before reading the device's settled records. init starts the
 * shared setting with the password secret and a fresh temporary directory; cleanup stops it and
 * fails the test on any problem the setting collected. chunkNumbers and checkError turn those
 * records and the error dialog into plain values to compare.
 */
#include "commandsupport.h"
#include "infomes2.h"
#include "mainwindowprobe.h"
#include "messageerr.h"
#include "modalscript.h"
#include "simbytes.h"
#include "simnetwork.h"
#include "simoutage.h"
#include "testregistry.h"
#include "writing.h"

#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace cmdtest;

namespace {

// Error text for a chunk that stayed unacknowledged too long while the device still answered;
// noAcknowledgement expects it in the rows where the device replies with something other than an
// acknowledgement.
const QString kTimeout = "Timeout to send one packet. Uploading aborted.";
// Text of the info box named imse once the device reports the upload complete; the label is
// compared whole, so every character here must match the window's text.
const QString kDone = "<font color=\"#0000aa\">New firware was uploaded.\n"
                      "Please wait for Tolm's restart.</font>";
// Index in timerIds of the timer that sends chunks: it reads above 0 while the upload runs and -10
// once it has stopped.
constexpr int kUploadSlot = 5;
// Generous: an upload of 255 chunks takes 255 timer periods.
constexpr int kLongWait = 120000;

// Expected chunk datagram: five header bytes, the fourth being the chunk number, then the data
// fitted to 1024 bytes, 1029 bytes in all. Example: chunk 2 of a 2560-byte image carries bytes
// 2048 to 2559, fitted to 1024.
QByteArray chunkFrame(int number, const QByteArray &data)
{
    return simBytes({6, 0, 1, number, 0x17}) + simFitted(data, 1024);
}

} // namespace

// The firmware upload against the simulated device: the file checks, the
// start request and its answers, the chunk transfer and each of its ends.
class TestFirmware : public CommandTest
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    // Every call writes the same name in the test's directory, so a second call replaces the first
    // file; a failed write aborts the run, since no test can go on without its file.
    QString writeFile(const QByteArray &bytes)
    {
        const QString path = dir->filePath("firmware.bin");
        if (!simWriteFile(path, bytes))
            qFatal("cannot write the test firmware file");
        return path;
    }

    // Runs the script's dialogs around the Firmware command (its button is
    // enabled only once a device is chosen).
    void pressFirmware()
    {
        window->Firmware();
        // The script answers each dialog as it opens, and any dialog it could not answer is a
        // problem; finished means every queued answer was used, so a dialog that never appeared
        // also fails the test.
        QVERIFY2(script->problems().isEmpty(), qPrintable(script->problems().join("; ")));
        QVERIFY(script->finished());
    }

    // Through every prompt up to an accepted start.
    void startUpload(const QString &path, const QString &password = "secret")
    {
        // The order matters: yes to the warning, the file, yes to the version question, then the
        // password, each answering the dialog the window opens next.
        script->answer(true).chooseFile(path).answer(true).password(password);
        pressFirmware();
    }

    void waitForEnd()
    {
        // The window marks a stopped timer with -10; the long wait covers an upload of up to 255
        // chunks.
        QTRY_COMPARE_WITH_TIMEOUT(window->timerIds[kUploadSlot], -10, kLongWait);
    }

    // Every datagram the device got so far.
    QList<SimRecord> received() { return settledRecords(*net, *window, device()->address()); }

    QList<int> chunkNumbers()
    {
        QList<int> numbers;
        for (const SimRecord &record : received())
            if (record.request == SimRequest::FirmwareChunk) {
                // The fourth byte is the chunk number, read unsigned so that a number such as 200
                // stays 200.
                numbers << quint8(record.data[3]);
                // A chunk frame of any other length also adds its negated length, so a comparison
                // with plain chunk numbers fails and shows the size.
                if (record.data.size() != 1029)
                    numbers << -record.data.size();
            }
        return numbers;
    }

    void checkError(const QString &text, const QColor &colour)
    {
        // An empty text means no error may be shown at all; otherwise both the label text and its
        // WindowText colour must match.
        if (text.isEmpty()) {
            QVERIFY(window->errDlg->isHidden());
            return;
        }
        QVERIFY(window->errDlg->isVisible());
        QCOMPARE(window->errDlg->textLabelMeEr->text(), text);
        QCOMPARE(window->errDlg->textLabelMeEr->palette().color(QPalette::WindowText), colour);
    }

    void checkAllTimersStopped()
    {
        // After a full stop, the ping timer and every slot of timerIds read -10.
        QCOMPARE(window->pingTimer, -10);
        for (int id : window->timerIds)
            QCOMPARE(id, -10);
    }

private slots:
    void init()
    {
        // Starts the shared setting with secret, the password startUpload answers by default, and
        // gives each test a fresh directory for its firmware file.
        QVERIFY(startSetting("secret"));
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }

    void cleanup()
    {
        // The problems are read first and verified last: a failing QVERIFY returns at once and
        // would otherwise skip the directory's reset.
        const QStringList problems = stopSetting();
        dir.reset();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    void framesCarryTheImage_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("password") << "secret";
        QTest::newRow("15 characters") << "abcdefghijklmno";
        QTest::newRow("empty password") << "";
    }

    // The device answers 0x49 once it holds the three announced chunks.
    void framesCarryTheImage()
    {
        QFETCH(QString, password);
        // The device takes the row's password, the empty one included, so the start is accepted in
        // every row.
        device()->setPassword(password);
        // 2560 bytes make three chunks of 1024, 1024 and 512, the last fitted to 1024, which is
        // why the device ends up holding 3 * 1024 bytes.
        const QByteArray data = simFirmwarePattern(2560);
        const QString path = writeFile(simFirmwareFile(data, 2560));
        startUpload(path, password);

        // Four dialogs in order: the red warning, the file dialog, the blue version question and
        // the password box.
        const QList<ModalScript::Seen> &seen = script->seen();
        QCOMPARE(seen.size(), 4);
        QCOMPARE(seen[0].objectName, QString("info"));
        QCOMPARE(seen[0].text,
                 QString("You are going to upload new firmware into Tolm Device.\nAre you sure?"));
        QCOMPARE(seen[0].colour, QColor(200, 0, 0));
        QCOMPARE(seen[1].text, QString("Choose a filename with Firmware"));
        // Qt's dialog folds the blanks of a filter's name.
        QCOMPARE(seen[1].filters, QStringList({"(*.bin)", "All (*.*)"}));
        QCOMPARE(seen[2].objectName, QString("info"));
        QCOMPARE(seen[2].text, QString("Firmware version: 1.2.10.\nDo you want continue?"));
        QCOMPARE(seen[2].colour, QColor(0, 0, 120));
        QCOMPARE(seen[3].className, QString("Password"));
        QCOMPARE(seen[3].objectName, QString("pas"));

        QVERIFY(window->writeDlg->isVisible());
        QCOMPARE(window->writeDlg->textLabelWR2->text(),
                 QString("Uploading new Firmware into UPS monitor device.<br>"
                         "Firmware version: 1.2.10"));
        waitForEnd();

        const QList<SimRecord> records = received();
        // One start request, then three chunks with none sent twice.
        QCOMPARE(records.size(), 4);
        // Start frame: three header bytes, the password fitted to 30 bytes, 0xA7, the version
        // bytes 1, 2, 10 shown in the dialogs, then the length 2560 as 0, 0, 0x0A, 0, most
        // significant byte first.
        const QByteArray start = simBytes({6, 0, 1}) + simFitted(simPasswordText(password), 30)
            + simBytes({0xA7, 1, 2, 10, 0, 0, 0x0A, 0});
        QCOMPARE(records[0].data, simFrame(start, 959));
        for (int k = 0; k < 3; ++k)
            QCOMPARE(records[k + 1].data, chunkFrame(k, data.mid(k * 1024, 1024)));
        QCOMPARE(device()->firmwareData(), simFitted(data, 3 * 1024));

        auto *done = window->findChild<InfoMes2 *>("imse");
        QVERIFY(done && done->isVisible());
        QCOMPARE(done->textLabelIM->text(), kDone);
        QVERIFY(window->writeDlg->isHidden());
        checkError(QString(), QColor());
        // 2560 bytes count as two whole 1029-byte frames (2560 / 1029 = 2), and the bar ends full.
        QCOMPARE(window->writeDlg->progressBarWF3->maximum(), 2);
        QCOMPARE(window->writeDlg->progressBarWF3->value(), 2);
    }

    void waysOutAreQuiet_data()
    {
        QTest::addColumn<int>("stage");
        QTest::newRow("no to the first question") << 0;
        QTest::newRow("file dialog cancelled") << 1;
        QTest::newRow("no to the version") << 2;
        QTest::newRow("password cancelled") << 3;
        QTest::newRow("file gone once chosen") << 4;
    }

    void waysOutAreQuiet()
    {
        QFETCH(int, stage);
        window->startOnlineCheck(60000);
        window->timerIds[4] = window->startSpareTimer(60000);
        window->curPassword = "earlier";
        const QString path = writeFile(simFirmwareFile(simFirmwarePattern(100), 100));
        // Stage 0 says no at once; the others say yes and leave later. Stage 1 cancels the file
        // dialog, stage 4 deletes the file as soon as it is chosen, stage 2 says no to the version
        // question, and stage 3 says yes but cancels the password.
        script->answer(stage > 0);
        if (stage == 1)
            script->cancelFile();
        else if (stage == 4)
            script->chooseFile(path, [path] { QFile::remove(path); });
        else if (stage > 1)
            script->chooseFile(path).answer(stage > 2);
        if (stage == 3)
            script->cancelPassword();
        pressFirmware();

        checkError(QString(), QColor());
        QVERIFY(window->writeDlg->isHidden());
        QVERIFY(received().isEmpty());
        // Only a cancelled password clears the stored one; every other way out keeps it.
        QCOMPARE(window->curPassword, QString(stage == 3 ? "" : "earlier"));
        // Only a no to the first question leaves the running timers alone; every later exit stops
        // them all.
        if (stage == 0) {
            QVERIFY(window->pingTimer > 0);
            QVERIFY(window->timerIds[4] > 0);
        } else {
            checkAllTimersStopped();
        }
    }

    void fileChecks_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("socket");
        QTest::addColumn<QString>("error");

        // A valid 100-byte image that each row starts from; each row changes one thing in a copy
        // of it.
        const QByteArray good = simFirmwareFile(simFirmwarePattern(100), 100);
        const QString signature = "File %1\nisn't valid firmware file.";
        // The sum is wrong too: the signature is tested first.
        QByteArray file = good;
        // Breaking a signature byte also breaks the sum, so this row shows that the signature is
        // checked before the sum.
        file[0] = char(0x77);
        QTest::newRow("first signature byte") << file << false << signature;
        file = good;
        file[1] = 6;
        QTest::newRow("second signature byte") << file << false << signature;
        QTest::newRow("empty file") << QByteArray() << false << signature;
        file = good;
        // Flipping one bit of byte 7 leaves the signature intact and breaks only the sum.
        file[7] = char(file[7] ^ 1);
        QTest::newRow("checksum") << file << false << "Check sum is Incorrect.";

        // The sum covers the whole file, not just the announced data.
        file = simFirmwareFile(simFirmwarePattern(100), 10);
        // The file holds 100 data bytes but announces only 10, and its sum covers all of them, so
        // it passes; the next row, whose sum is redone over part of the file, is refused.
        QTest::newRow("data past the length counted") << file << false << QString();
        QTest::newRow("data past the length left out")
            << simWithFirmwareSum(file, simFirmwareSum(file, 22)) << false << "Check sum is Incorrect.";
        // An announced length far above the data the file holds is no error at this point.
        QTest::newRow("length above the file's data")
            << simFirmwareFile(simFirmwarePattern(20), 100000) << false << QString();

        // Sized so the whole file is accepted; the next row, one byte larger, is refused as too
        // large.
        QTest::newRow("largest that fits")
            << simFirmwareFile(simFirmwarePattern(328704 - 12), 100) << false << QString();
        QTest::newRow("one byte too large")
            << simFirmwareFile(simFirmwarePattern(328705 - 12), 100) << false
            << "File %1\nis too large to be a firmware file.";
        // With the socket column set, this row's path is a listening local socket instead of a
        // written file.
        QTest::newRow("unreadable") << QByteArray() << true << "File %1\ncan't be read.";

        // At most 255 chunks of 1024 bytes go out.
        QTest::newRow("length of 255 chunks")
            << simFirmwareFile(simFirmwarePattern(100), 255 * 1024) << false << QString();
        const QString tooLong = "File %1\ndeclares more data than can be uploaded.";
        // 255 * 1024 = 261120 announced bytes are accepted; 261121 is already refused, and so is
        // 0xFFFFFFFF.
        QTest::newRow("length past 255 chunks")
            << simFirmwareFile(simFirmwarePattern(100), 255 * 1024 + 1) << false << tooLong;
        QTest::newRow("length 0xFFFFFFFF") << simFirmwareFile(simFirmwarePattern(100), 0xFFFFFFFFu) << false
                                           << tooLong;
    }

    void fileChecks()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, socket);
        QFETCH(QString, error);
        QString path;
        // Root reads any file whatever its mode; a socket exists but opens
        // for no one.
        QLocalServer server;
        if (socket) {
            path = dir->filePath("firmware.bin");
            // listen creates the socket file at the path that the file dialog returns.
            QVERIFY(server.listen(path));
        } else {
            path = writeFile(file);
        }
        script->answer(true).chooseFile(path);
        // A file that passes reaches the version question, and answering no there ends the command
        // before anything is sent.
        if (error.isEmpty())
            script->answer(false);
        pressFirmware();

        if (error.isEmpty()) {
            // Three dialogs: the warning, the file dialog and the version question.
            QCOMPARE(script->seen().size(), 3);
            QCOMPARE(script->seen().last().text,
                     QString("Firmware version: 1.2.10.\nDo you want continue?"));
            checkError(QString(), QColor());
        } else {
            // File errors name the file through %1 and all share the same dark red.
            checkError(error.contains("%1") ? error.arg(path) : error, QColor(150, 10, 10));
        }
        QVERIFY(received().isEmpty());
    }

    // A FIFO is no file to read: it is refused before it is opened, so the
    // window does not wait for a writer.
    void fifoIsRefused()
    {
        const QString path = dir->filePath("firmware.bin");
        const QByteArray name = QFile::encodeName(path);
        // mkfifo makes the path a named pipe; the test needs this to succeed, or it checks
        // nothing.
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        // A writer that comes only once a reader has opened the FIFO, so that
        // a reader that opens it is not blocked for ever.
        std::atomic<bool> stop{false};
        std::atomic<bool> opened{false};
        std::thread writer([&] {
            while (!stop) {
                // With O_NONBLOCK, opening a FIFO for writing fails while no reader has it open,
                // so this open succeeds only if the window opened the FIFO.
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    opened = true;
                    ::close(fd);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        script->answer(true).chooseFile(path);
        pressFirmware();
        // Stopped only after the command returns, so the writer kept trying the whole time the
        // window handled the file.
        stop = true;
        writer.join();

        // opened still being false shows the window never opened the FIFO for reading.
        QVERIFY(!opened);
        checkError(QString("File %1\ncan't be read.").arg(path), QColor(150, 10, 10));
        QVERIFY(received().isEmpty());
    }

    void startReplies_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("passwordAfter");

        const QString noError;
        QTest::newRow("accepted") << 0 << true << noError << QColor() << "secret";
        QTest::newRow("accepted late") << 1 << true << noError << QColor() << "secret";
        QTest::newRow("wrong password")
            << 2 << false << "You entered incorrect password.\nAccess denied."
            << QColor(180, 30, 30) << "";
        QTest::newRow("refused") << 3 << false << "This firmware can't be uploaded."
                                 << QColor(180, 30, 30) << "secret";
        QTest::newRow("no reply") << 4 << false << kNoReply << QColor(100, 10, 10) << "secret";
        QTest::newRow("other reply") << 5 << false << noError << QColor() << "secret";
        // Six bytes: the trailer takes the 4 that would mean a wrong password.
        QTest::newRow("wrong-password reply cut short")
            << 6 << false << noError << QColor() << "secret";
    }

    void startReplies()
    {
        QFETCH(int, answer);
        QFETCH(bool, started);
        QFETCH(QString, error);
        QFETCH(QColor, colour);
        QFETCH(QString, passwordAfter);
        // Each row changes only how the device answers the start request; row 0 keeps the default
        // answer, which accepts.
        const SimRule start = SimRule::on(SimRequest::FirmwareStart);
        switch (answer) {
        case 1:
            // A reply delayed by 500 ms still counts as accepted, as the accepted late row
            // expects.
            device()->addRule(SimRule(start).delay(500));
            break;
        case 2:
            device()->setFirmwareStart(SimFirmwareStart::WrongPassword);
            break;
        case 3:
            device()->setFirmwareStart(SimFirmwareStart::Refuse);
            break;
        case 4:
            device()->addRule(SimRule(start).silent());
            break;
        case 5:
            // A well-formed reply with a code the window does not act on: the upload does not
            // start and no error is shown.
            device()->addRule(SimRule(start).reply(simReply(simBytes({6, 0, 9}))));
            break;
        case 6:
            // Six raw bytes, not passed through simReply: the 4 falls in the trailer and is not
            // read as a wrong password.
            device()->addRule(SimRule(start).reply(simBytes({6, 0, 1, 4, 0, 0})));
            break;
        }
        // A nonzero count, so that the accepted rows show the start resetting it to 0.
        window->missCount = 30;
        const QString path = writeFile(simFirmwareFile(simFirmwarePattern(5000), 5000));
        // UploadFirmware is called directly, and the script holds no answer for the first warning;
        // it begins with the file dialog.
        script->chooseFile(path).answer(true).password("secret");
        const bool result = window->UploadFirmware();
        QVERIFY2(script->problems().isEmpty(), qPrintable(script->problems().join("; ")));

        QCOMPARE(result, started);
        QCOMPARE(window->writeDlg->isVisible(), started);
        if (started) {
            QVERIFY(window->timerIds[kUploadSlot] > 0);
            QCOMPARE(window->frameLen, 1029);
            QCOMPARE(window->missCount, qint16(0));
            // The upload has started, so its timers are stopped here before any chunk goes out;
            // the records then hold the start request alone.
            window->StopAllTimers();
        } else {
            QVERIFY(!window->anyTimerRunning());
        }
        checkError(error, colour);
        // Only a wrong password clears the stored password.
        QCOMPARE(window->curPassword, passwordAfter);
        const QList<SimRecord> records = received();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].request, SimRequest::FirmwareStart);
    }

    void barTotal_data()
    {
        QTest::addColumn<quint32>("length");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("value");
        // Counted in 1029-byte frames; a total of 0 is the busy indicator.
        QTest::newRow("0") << 0u << 0 << 0;
        QTest::newRow("1028") << 1028u << 0 << 0;
        QTest::newRow("1029") << 1029u << 1 << 0;
        QTest::newRow("2057") << 2057u << 1 << 0;
        QTest::newRow("2058") << 2058u << 2 << 0;
        QTest::newRow("261120") << 261120u << 253 << 0;
    }

    void barTotal()
    {
        QFETCH(quint32, length);
        QFETCH(int, total);
        QFETCH(int, value);
        // Only the length is announced; the data stays at 100 bytes. The bar's total is the length
        // divided by 1029, rounded down: 2057 gives 1, 2058 gives 2 and 261120 gives 253.
        const QString path = writeFile(simFirmwareFile(simFirmwarePattern(100), length));
        script->chooseFile(path).answer(true).password("secret");
        QVERIFY(window->UploadFirmware());
        window->StopAllTimers();

        QCOMPARE(window->writeDlg->progressBarWF3->maximum(), total);
        QCOMPARE(window->writeDlg->progressBarWF3->value(), value);
        const QList<SimRecord> records = received();
        QCOMPARE(records.size(), 1);
        // The announced length sits at offset 37, after the header, password and version bytes,
        // most significant byte first.
        QCOMPARE(records[0].data.mid(37, 4),
                 simBytes({int(length >> 24), int(length >> 16), int(length >> 8),
                           int(length)}));
    }

    void chunkResults_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("error");
        QTest::newRow("0x76 wrong device")
            << 0x76 << "This firmware can't be used with this device.\nFirmware version: 1.2.10";
        QTest::newRow("0x17 blocked")
            << 0x17 << "Tolm device is blocked,\nYou can't upload new firmware.";
        QTest::newRow("0x62 CRC error") << 0x62 << "CRC error.";
        QTest::newRow("0x49 complete") << 0x49 << QString();
    }

    // The second chunk's answer ends the transfer.
    void chunkResults()
    {
        QFETCH(int, code);
        QFETCH(QString, error);
        // The first chunk is answered with 5, which moves on to the next; the second is answered
        // with the row's code, which ends the transfer.
        device()->setFirmwareChunkCodes({5, quint8(code)});
        startUpload(writeFile(simFirmwareFile(simFirmwarePattern(5000), 5000)));
        waitForEnd();

        QCOMPARE(chunkNumbers(), QList<int>({0, 1}));
        // fwSeq reads 1 after the ending answer.
        QCOMPARE(window->fwSeq, 1);
        QVERIFY(window->writeDlg->isHidden());
        checkError(error, QColor(150, 10, 10));
        auto *done = window->findChild<InfoMes2 *>("imse");
        QCOMPARE(done != nullptr, error.isEmpty());
        if (done) {
            QVERIFY(done->isVisible());
            QCOMPARE(done->textLabelIM->text(), kDone);
        }
    }

    void acknowledgementOfAnyNumberAdvances()
    {
        // The first two chunks are answered with chunk number 200 instead of their own; each
        // answer still moves the upload on, so all three chunks go out once.
        device()->addRule(SimRule::on(SimRequest::FirmwareChunk)
                              .reply(simReply(simBytes({6, 0, 2, 200, 0x17, 5})))
                              .times(2));
        startUpload(writeFile(simFirmwareFile(simFirmwarePattern(3072), 3072)));
        waitForEnd();
        QCOMPARE(chunkNumbers(), QList<int>({0, 1, 2}));
        QVERIFY(window->findChild<InfoMes2 *>("imse"));
    }

    // Answers that come twice, late or not at all, and a link that drops
    // for a second: every chunk reaches the device in order, none is
    // skipped, and the upload ends with the device's own word.
    void everyChunkGoesInOrder_data()
    {
        QTest::addColumn<QList<SimRule>>("rules");
        QTest::addColumn<bool>("outage");
        const SimRule chunk = SimRule::on(SimRequest::FirmwareChunk);
        // Matches a chunk frame by its first five bytes, so the rule applies to that one chunk
        // number only.
        const auto chunkNumber = [](int k) { return SimRule::on(simBytes({6, 0, 1, k, 0x17})); };
        QTest::newRow("every acknowledgement twice")
            << QList<SimRule>{SimRule(chunk).duplicate().always()} << false;
        QTest::newRow("acknowledgements queued before a chunk")
            << QList<SimRule>{chunkNumber(3).duplicate(4)} << false;
        QTest::newRow("one acknowledgement late, the next chunk lost")
            << QList<SimRule>{chunkNumber(19).delay(250), chunkNumber(20).lost()} << false;
        QTest::newRow("device unreachable for a second") << QList<SimRule>() << true;
    }

    void everyChunkGoesInOrder()
    {
        QFETCH(QList<SimRule>, rules);
        QFETCH(bool, outage);
        for (const SimRule &rule : rules)
            device()->addRule(rule);
        // 30 chunks of 1024 bytes, numbered 0 to 29.
        const QByteArray data = simFirmwarePattern(30 * 1024);
        startUpload(writeFile(simFirmwareFile(data, quint32(data.size()))));
        if (outage) {
            // The outage begins once at least five chunks have been acknowledged, in the middle of
            // the transfer.
            QTRY_VERIFY_WITH_TIMEOUT(window->fwSeq >= 5, kLongWait);
            SimOutage down(device()->address());
            QVERIFY(down.start());
            // The timer's context object dies with this scope, so a test that returns early leaves
            // no timer behind to end an outage later.
            QObject ends;
            QTimer::singleShot(1000, &ends, [&down] { down.end(); });
            waitForEnd();
            QVERIFY(!down.isOn());
        } else {
            waitForEnd();
        }

        checkError(QString(), QColor());
        QCOMPARE(infoTexts(*window), QStringList{"imse: " + kDone});
        QCOMPARE(device()->firmwareData(), data);
        // A chunk goes again until it is acknowledged, then the next one.
        const QList<int> sent = chunkNumbers();
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.first(), 0);
        QCOMPARE(sent.last(), 29);
        // Each number repeats the one before or is one more, meaning a resend or the next chunk,
        // never a skip or a step back.
        for (int i = 1; i < sent.size(); ++i)
            QVERIFY2(sent[i] == sent[i - 1] || sent[i] == sent[i - 1] + 1,
                     qPrintable(QString("chunk %1 after chunk %2").arg(sent[i]).arg(sent[i - 1])));
    }

    void noAcknowledgement_data()
    {
        QTest::addColumn<quint8>("pollMode");
        QTest::addColumn<int>("reply");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("error");
        // The first empty read gives up at once.
        QTest::newRow("silent, pollMode 0") << quint8(0) << 0 << 1 << kNoReply;
        // Two misses a step: the count passes 50 in the 26th.
        QTest::newRow("silent, pollMode 1") << quint8(1) << 0 << 26 << kNoReply;
        // One miss a step from the second on.
        QTest::newRow("unknown code, pollMode 1") << quint8(1) << 1 << 52 << kTimeout;
        QTest::newRow("unknown code, pollMode 0") << quint8(0) << 1 << 52 << kTimeout;
        QTest::newRow("acknowledgement cut short") << quint8(1) << 2 << 52 << kTimeout;
    }

    void noAcknowledgement()
    {
        QFETCH(quint8, pollMode);
        QFETCH(int, reply);
        QFETCH(int, steps);
        QFETCH(QString, error);
        const SimRule chunk = SimRule::on(SimRequest::FirmwareChunk);
        if (reply == 0)
            device()->addRule(SimRule(chunk).silent().always());
        else if (reply == 1)
            device()->setFirmwareChunkCodes({7});
        else  // eight bytes: the trailer takes the code
            device()->addRule(SimRule(chunk).reply(simBytes({6, 0, 2, 0, 0x17, 5, 0, 0})).always());
        startUpload(writeFile(simFirmwareFile(simFirmwarePattern(5000), 5000)));
        // Before the first step; the start may have changed it.
        window->pollMode = pollMode;
        waitForEnd();

        // Every step resent chunk 0, as many times as the row's steps: 1, 26 or 52. With one miss
        // a step from the second step on, 52 steps give 51 misses, one past 50.
        QCOMPARE(chunkNumbers(), QList<int>(steps, 0));
        // fwSeq 0: not even the first chunk was acknowledged.
        QCOMPARE(window->fwSeq, 0);
        QVERIFY(window->writeDlg->isHidden());
        checkError(error, QColor(100, 10, 10));
        checkAllTimersStopped();
    }

    void closingTheBoxCancels()
    {
        // 255 full chunks, so the transfer is still running when Escape is pressed.
        startUpload(writeFile(simFirmwareFile(simFirmwarePattern(255 * 1024), 255 * 1024)));
        QTRY_VERIFY_WITH_TIMEOUT(window->fwSeq >= 2, kLongWait);
        QTest::keyClick(window->writeDlg, Qt::Key_Escape);
        QVERIFY(window->writeDlg->isHidden());
        // Read after the box has closed; the checks below show the count no longer changes.
        const int acknowledged = window->fwSeq;
        waitForEnd();

        checkError("Uploading was canceled by user.", QColor(150, 10, 10));
        // The current chunk went once more; its answer was not read.
        QList<int> expected;
        for (int k = 0; k <= acknowledged; ++k)
            expected << k;
        QCOMPARE(chunkNumbers(), expected);
        QCOMPARE(window->fwSeq, acknowledged);
        QVERIFY(window->writeDlg->isHidden());

        // A later timer of the window, whatever its id, runs no step.
        window->startSpareTimer(5);
        QTRY_VERIFY(window->spareFires >= 5);
        QCOMPARE(chunkNumbers(), expected);
    }

    // The chunk numbers run out before the device says it is done.
    void endAfter255AcknowledgementsIsReported()
    {
        // Every chunk is answered with 5, so the device never reports completion.
        device()->setFirmwareChunkCodes({5});
        const QByteArray data = simFirmwarePattern(200000);
        // 200000 bytes fill only 196 chunks (195 * 1024 = 199680), yet chunks 0 to 254 all go out,
        // and the device's data is the image fitted to 255 * 1024 bytes.
        startUpload(writeFile(simFirmwareFile(data, 200000)));
        waitForEnd();

        QList<int> expected;
        for (int k = 0; k < 255; ++k)
            expected << k;
        QCOMPARE(chunkNumbers(), expected);
        // fwSeq reaches 255, one past the last chunk number sent.
        QCOMPARE(window->fwSeq, 255);
        QCOMPARE(device()->firmwareData(), simFitted(data, 255 * 1024));
        QVERIFY(window->writeDlg->isHidden());
        checkError("Tolm device didn't confirm the uploaded firmware.\n"
                   "Please check its firmware version.",
                   QColor(100, 10, 10));
        QVERIFY(!window->findChild<InfoMes2 *>("imse"));
        // The total is 194; later acknowledgements leave the full bar full.
        QCOMPARE(window->writeDlg->progressBarWF3->maximum(), 194);
        QCOMPARE(window->writeDlg->progressBarWF3->value(), 194);
    }
};

TOLM_TEST_CLASS(TestFirmware)
#include "tst_firmware.moc"
