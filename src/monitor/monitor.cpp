#include "monitor.h"

#include "formsupport.h"
#include "records.h"
#include "windowfit.h"

#include <cstring>

namespace {

// Copies into a store only when the whole copy lies inside it.
void copyIntoStore(unsigned char *store, const unsigned char *src, int offset, int length)
{
    if (offset < 0 || length <= 0 || length > Monitor::StoreSize - offset)
        return;
    std::memcpy(store + offset, src, size_t(length));
}

void setCellText(QTableWidget *table, int row, int column, const QString &text)
{
    if (QTableWidgetItem *cell = table->item(row, column))
        cell->setText(text);
    else
        table->setItem(row, column, new QTableWidgetItem(text));
}

// Shows the records from slot 0 on; the first empty slot ends the log, and
// rows from there on keep their text.
void showLog(unsigned char *store, QTableWidget *table, int rows, logrecord::DateOrder order)
{
    for (int row = 0; row < rows; ++row) {
        unsigned char *record = store + row * logrecord::Length;
        if (logrecord::isEmpty(record))
            return;
        logrecord::clamp(record);
        setCellText(table, row, 0, logrecord::timeText(record, order));
        setCellText(table, row, 1, logrecord::message(record));
    }
}

// The widest time a log can show, in the table's font.
int timeColumnWidth(const QTableWidget *table)
{
    unsigned char record[logrecord::Length] = {88, 12, 28, 0, 23, 58, 58};
    int width = 0;
    for (int weekday = 0; weekday <= devicetime::LastWeekday; ++weekday) {
        record[devicetime::Weekday] = static_cast<unsigned char>(weekday);
        const QString time = logrecord::timeText(record, logrecord::DateOrder::DayMonthYear);
        width = qMax(width, cellTextWidth(table, time));
    }
    return width;
}

} // namespace

Monitor::Monitor(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? name : "Monitor");
    setModal(modal);
    setupUi(this);
    // The two groups keep their contents at the top when they grow.
    groupBox1Layout->setAlignment(Qt::AlignTop);
    buttonGroup1Layout->setAlignment(Qt::AlignTop);
    languageChange();
    resizeToDesign(this, QSize(587, 616));
    fitToScreen(this);
    connect(pushButtonMC, &QPushButton::clicked, this, &QWidget::close);
    connect(radioButtonD, &QRadioButton::clicked, this, &Monitor::showData);
    connect(radioButtonM, &QRadioButton::clicked, this, &Monitor::showData);
    init();
}

void Monitor::init()
{
    clearLogs();
    // The design widths are minimums: the whole time shows in any font.
    for (QTableWidget *table : {tableUL, tableSL, tableEL}) {
        table->setColumnWidth(1, 350);
        table->setColumnWidth(0, qMax(130, timeColumnWidth(table)));
        showAllColumns(table);
    }
}

void Monitor::clearLogs()
{
    std::memset(logBufUL, 0, sizeof logBufUL);
    std::memset(logBufSL, 0, sizeof logBufSL);
    std::memset(logBufEL, 0, sizeof logBufEL);
    for (QTableWidget *table : {tableUL, tableSL, tableEL})
        table->clearContents();
}

void Monitor::ShowStat(unsigned char *status)
{
    QLabel *const labels[monitorstatus::Length] = {textLabelS1, textLabelS2, textLabelS3,
                                                   textLabelS4, textLabelG1, textLabelE1};
    for (int link = 0; link < monitorstatus::Length; ++link)
        labels[link]->setText(monitorstatus::stateText(status[link]));
}

void Monitor::setData1(unsigned char *src, int offset, int length)
{
    copyIntoStore(logBufUL, src, offset, length);
}

void Monitor::setData2(unsigned char *src, int offset, int length)
{
    copyIntoStore(logBufSL, src, offset, length);
}

void Monitor::setData3(unsigned char *src, int offset, int length)
{
    copyIntoStore(logBufEL, src, offset, length);
}

void Monitor::showData()
{
    const logrecord::DateOrder order = radioButtonD->isChecked()
                                           ? logrecord::DateOrder::DayMonthYear
                                           : logrecord::DateOrder::MonthDayYear;
    showLog(logBufUL, tableUL, 60, order);
    showLog(logBufSL, tableSL, 10, order);
    showLog(logBufEL, tableEL, 10, order);
    // A message wider than its column widens it, and the window with it.
    for (QTableWidget *table : {tableUL, tableSL, tableEL}) {
        table->setColumnWidth(1, qMax(350, longestCellWidth(table, 1)));
        showAllColumns(table);
    }
    refitOnScreen(this);
}

void Monitor::languageChange()
{
    retranslateUi(this);
}
