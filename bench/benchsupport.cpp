/*
 * Helpers the benchmark modes share. They turn monotonic clock readings into milliseconds, reduce
 * a list of samples to its median, format times and ratios as table cells, print one Markdown row,
 * and check that only loopback interfaces exist.
 */
#include "benchsupport.h"

#include <QNetworkInterface>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace bench {

double nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    // An odd count takes the middle sample, and an even count averages the two middle ones: 4, 1,
    // 3, 2 sorts to 1, 2, 3, 4 and gives (2 + 3) / 2 = 2.5. An empty list gives 0.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QString ms(double value, int decimals)
{
    return QString::number(value, 'f', decimals) + " ms";
}

QString ratio(double ours, double floor)
{
    return floor > 0 ? QString::number(ours / floor, 'f', 2) + "×" : QString("–");
}

void printRow(const QString &measure, const QString &ours, const QString &floor,
              const QString &ratio, const QString &target, const QString &verdict)
{
    std::printf("| %s | %s | %s | %s | %s | %s |\n", qPrintable(measure), qPrintable(ours),
                qPrintable(floor), qPrintable(ratio), qPrintable(target), qPrintable(verdict));
    // Flushed after each row, so the table appears as it is measured even when stdout is a pipe.
    std::fflush(stdout);
}

QString verdict(bool met)
{
    return met ? "met" : "**missed**";
}

bool onlyLoopback()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    return std::all_of(interfaces.begin(), interfaces.end(), [](const QNetworkInterface &i) {
        return i.flags().testFlag(QNetworkInterface::IsLoopBack);
    });
}

} // namespace bench
