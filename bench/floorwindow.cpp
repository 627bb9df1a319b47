// The toolkit's floor for the start-up: a dialog of the main window's shape,
// built in code with Qt alone (a 20 × 4 table, nine buttons with icons, a
// masked line edit, labels, the same images), quitting on its first paint.

#include "firstpaint.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Builds the dialog in code and shows it. exec() returns once the FirstPaintQuit filter calls
// quit() after the first paint has been flushed.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDialog window;
    window.setWindowTitle("Professional UPS monitor with GSM gateway");
    window.setWindowIcon(QIcon(":/images/UPS.png"));

    // The grid takes the two layouts added to it. Column 0 holds the table above the connect row,
    // and column 1 holds the buttons, spanning both rows.
    auto *grid = new QGridLayout(&window);
    // Created without a parent. Adding it to the grid reparents it to the dialog, which then
    // deletes it.
    auto *table = new QTableWidget(20, 4);
    table->setHorizontalHeaderLabels({"Name", "Status", "Events", "IP address"});
    table->setMinimumSize(500, 320);
    table->setColumnWidth(0, 200);
    for (int column = 1; column < 4; ++column)
        table->setColumnWidth(column, 80);
    grid->addWidget(table, 0, 0);

    auto *connectRow = new QHBoxLayout;
    auto *label = new QLabel("Connect to IP:");
    auto *address = new QLineEdit;
    // Each '0' admits an optional digit, and the character after the semicolon, a space, is shown
    // in unfilled positions.
    address->setInputMask("000.000.000.000; ");
    address->setMaximumWidth(100);
    auto *state = new QLabel("<font color=\"#dc0000\"><b>OFF Line</b></font>");
    connectRow->addWidget(label);
    connectRow->addWidget(address);
    connectRow->addWidget(state);
    connectRow->addStretch();
    grid->addLayout(connectRow, 1, 0);

    auto *buttons = new QVBoxLayout;
    auto *picture = new QLabel;
    picture->setPixmap(QPixmap(":/images/UPS.png"));
    buttons->addWidget(picture);
    // Each entry pairs a button's text with its icon file under :/images/. The ampersands mark
    // keyboard mnemonics.
    const char *const names[][2] = {
        {"Scan", "stock-eye-16.png"}, {"Change IP ", "properties.png"},
        {"&Default ", "Tolm.png"}, {"&Configure", "preferences.png"},
        {"&Monitor", "monitoring_section.png"}, {"&Firmware", "memory.png"},
        {"Date/&Time", "stock_form-time-field.png"}, {"&About", "info.png"},
        {"&Exit", "exit.png"}};
    for (const auto &name : names) {
        auto *button = new QPushButton(QIcon(QString(":/images/") + name[1]), name[0]);
        button->setFixedSize(100, 30);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 0, 1, 2, 1);
    // A fixed starting size, so each run lays out and paints the same area.
    window.resize(632, 433);

    FirstPaintQuit watch;
    // Installed before show(), so the filter sees the first Paint event.
    window.installEventFilter(&watch);
    window.show();
    return QApplication::exec();
}
