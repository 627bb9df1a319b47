// Upload pace: 255 chunks, one per step of the 100 ms upload timer, against
// the 25.5 s that the step allows.

#include "benchmodes.h"
#include "benchsupport.h"
#include "benchwindow.h"
#include "firmwareimage.h"
#include "messageerr.h"
#include "promptanswers.h"
#include "simbytes.h"
#include "simnetwork.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

const QString kPassword = "tolm";
constexpr int kChunks = firmware::MaxChunks;
constexpr double kAllowedMs = kChunks * 100.0;

// Version 1.2.10 for device 0xA7, kChunks full chunks, the sum that fits.
QByteArray firmwareFile()
{
    // A whole number of full chunks, so the file fills exactly kChunks chunks and no partial last
    // one.
    const quint32 length = kChunks * firmware::ChunkSize;
    return simFirmwareFile(simFirmwarePattern(int(length)), length);
}

} // namespace

// Each round runs the firmware command against one simulated device and times it; a setup failure,
// an incomplete upload or a wrong chunk count returns 1, otherwise two result rows are printed and
// 0 returned.
int runUpload(int rounds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("firmware.bin");
    if (!simWriteFile(path, firmwareFile()))
        return 1;

    SimNetwork net(1);
    SimDevice *device = net.device(0);
    // The device and the prompt answers share kPassword, so the password prompt is answered with
    // what the device accepts.
    device->setPassword(kPassword);
    if (!net.start())
        return 1;

    BenchWindow window;
    window.show();
    window.makeCurrent(device->address());
    PromptAnswers answers(kPassword);
    answers.firmwarePath = path;
    // On the application, so every prompt the command opens, including the file dialog given path,
    // is answered as it appears.
    qApp->installEventFilter(&answers);

    QList<double> totals;
    QList<double> steps;
    double worstStep = 0;
    for (int round = 0; round < rounds; ++round) {
        // Cleared each round, so the previous round's "imse" does not end this loop at once and
        // the records hold only this round's chunks.
        answers.reset();
        net.clearRecords();
        window.Firmware();
        // The upload timer starts as the command returns.
        const double start = bench::nowMs();
        QEventLoop loop;
        QTimer poll;
        // Checked every 10 ms; the loop ends on the closing box, an error box, or after twice the
        // allowed time.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (answers.infoName == "imse" || window.errDlg->isVisible()
                || bench::nowMs() - start > 2 * kAllowedMs)
                loop.quit();
        });
        poll.start(10);
        loop.exec();
        if (answers.infoName != "imse") {
            std::fprintf(stderr, "tolm-bench upload: the upload did not complete: %s\n",
                         qPrintable(window.errDlg->textLabelMeEr->text()));
            return 1;
        }
        // Up to when the filter noted the closing box, so the box's own display is in the total.
        totals << answers.infoShown - start;

        // The chunks' arrival times at the device show each step's period.
        QList<qint64> arrivals;
        for (const SimRecord &record : net.records())
            if (record.request == SimRequest::FirmwareChunk)
                arrivals << record.timeMs;
        if (arrivals.size() != kChunks) {
            std::fprintf(stderr, "tolm-bench upload: %d chunks arrived\n", int(arrivals.size()));
            return 1;
        }
        // N arrivals give N−1 steps, pooled over all rounds.
        for (int i = 1; i < arrivals.size(); ++i) {
            const double step = double(arrivals[i] - arrivals[i - 1]);
            steps << step;
            worstStep = std::max(worstStep, step);
        }
        // The information box the upload ends with.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "imse")
                widget->close();
        QCoreApplication::processEvents();
    }
    qApp->removeEventFilter(&answers);

    const double total = bench::median(totals);
    // With 255 chunks, a median of 25600 ms gives (25600 − 25500) / 25500 ≈ +0.392 %, within the 1
    // % bound.
    const double off = (total - kAllowedMs) / kAllowedMs;
    bench::printRow(QString("firmware upload, %1 chunks (median of %2)").arg(kChunks).arg(rounds),
                    bench::ms(total, 1), bench::ms(kAllowedMs, 1),
                    QString("%1%2 %").arg(off >= 0 ? "+" : "").arg(off * 100, 0, 'f', 3),
                    "within 1 %", bench::verdict(std::abs(off) <= 0.01));
    bench::printRow("firmware upload: step between chunks (median, worst)",
                    QString("%1 ms, %2 ms").arg(bench::median(steps)).arg(worstStep),
                    "100 ms", "–", "–", "–");
    return 0;
}
