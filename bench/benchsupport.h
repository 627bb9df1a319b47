#ifndef BENCHSUPPORT_H
#define BENCHSUPPORT_H

#include <QList>
#include <QString>

// Shared by the benchmark modes: a monotonic clock, medians and the rows of
// the result table (Markdown, so the table can be pasted as it is printed).
namespace bench {

// Milliseconds on the system's monotonic clock, comparable across processes.
double nowMs();
double median(QList<double> values);
QString ms(double value, int decimals = 3);
QString ratio(double ours, double floor);

// | measure | configurator | floor | ratio | target | verdict |
void printRow(const QString &measure, const QString &ours, const QString &floor,
              const QString &ratio, const QString &target, const QString &verdict);
QString verdict(bool met);

// The devices answer broadcasts: refuse to run anywhere but in a private
// namespace with loopback only.
bool onlyLoopback();

} // namespace bench

#endif
