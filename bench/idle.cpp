// Idle: the CPU the configurator uses while it only runs the online check
// against a device whose address was typed into the connect field.

#include "benchmodes.h"
#include "benchsupport.h"
#include "benchwindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto toMs = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return toMs(usage.ru_utime) + toMs(usage.ru_stime);
}

// Counts the window's timer events: the online check's probes.
class TickCounter : public QObject
{
public:
    int ticks = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++ticks;
        return false;
    }
};

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int runIdle(const char *deviceAddress, int seconds)
{
    BenchWindow window;
    window.show();
    // Typed as the user types it: every key restarts the check.
    QTest::keyClicks(window.lineEditMW1, QString::fromLatin1(deviceAddress));
    // The first probe goes out after 1 s; let it answer before measuring.
    spin(1500);
    if (!window.textLabelOFF->text().contains("ON Line")) {
        std::fprintf(stderr, "tolm-bench idle: %s does not answer the online check\n",
                     deviceAddress);
        return 1;
    }

    TickCounter counter;
    window.installEventFilter(&counter);
    const double cpuStart = cpuMs();
    const double start = bench::nowMs();
    spin(seconds * 1000);
    const double cpu = cpuMs() - cpuStart;
    const double wall = bench::nowMs() - start;
    const bool online = window.textLabelOFF->text().contains("ON Line");

    const double share = cpu / wall * 100;
    const QString platform = QGuiApplication::platformName();
    bench::printRow(QString("idle, online check for %1 s (%2, %3 probes%4)")
                        .arg(seconds)
                        .arg(platform)
                        .arg(counter.ticks)
                        .arg(online ? "" : ", device went OFF Line"),
                    QString("%1 % (%2 ms CPU)").arg(share, 0, 'f', 3).arg(cpu, 0, 'f', 0), "–",
                    "–", "< 0.2 %", bench::verdict(share < 0.2 && online));
    return 0;
}
