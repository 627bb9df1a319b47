#include "mainwindow.h"

#include "config.h"
#include "formsupport.h"
#include "messageerr.h"
#include "monitor.h"
#include "windowfit.h"
#include "writing.h"

#include <QTimerEvent>
#include <QUdpSocket>

MainWindow::MainWindow(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? name : "MainWindow");
    setModal(modal);
    setupUi(this);
    // Drawn for the screen's pixel ratio, so set here and not in the form.
    pixmapLabel2->setPixmap(picture("UPS.png"));
    // The table starts with a current cell that nothing has selected, so the
    // first click into it changes the current device only when it moves.
    MainTable->selectionModel()->setCurrentIndex(MainTable->model()->index(0, 0),
                                                 QItemSelectionModel::NoUpdate);
    languageChange();
    resizeToDesign(this, QSize(632, 433));
    // The table scrolls: on a low screen the column of buttons, not the
    // table, sets how low the window can be.
    MainTable->setMinimumHeight(0);
    fitToScreen(this);

    connect(pushButtonMW5, &QPushButton::clicked, this, &QWidget::close);
    connect(pushButtonMW2, &QPushButton::clicked, this, &MainWindow::Configure);
    connect(pushButtonMW1, &QPushButton::clicked, this, &MainWindow::Scan);
    connect(MainTable, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) {
                if (row >= 0)
                    actualize();
            });
    connect(pushButtonMW6, &QPushButton::clicked, this, &MainWindow::TolmAb);
    connect(pushButtonMW7, &QPushButton::clicked, this, &MainWindow::IPchan);
    connect(pushButtonMW8, &QPushButton::clicked, this, &MainWindow::DafaultSet);
    connect(pushButtonMW4, &QPushButton::clicked, this, &MainWindow::Firmware);
    connect(lineEditMW1, &QLineEdit::textChanged, this, &MainWindow::ping);
    connect(pushButtonMW12, &QPushButton::clicked, this, &MainWindow::SetDate);
    connect(pushButtonMW3, &QPushButton::clicked, this, &MainWindow::ShowMonitor);

    init();
}

MainWindow::~MainWindow()
{
    destroy();
}

void MainWindow::languageChange()
{
    retranslateUi(this);
    pushButtonMW1->setShortcut(QKeySequence());
    pushButtonMW7->setShortcut(QKeySequence());
    // The connect field shows only its dots until something is typed.
    lineEditMW1->setText(tr("..."));
    lineEditMW1->setInputMask(tr("000.000.000.000; "));
}

void MainWindow::init()
{
    MainTable->setColumnWidth(0, 200);
    for (int column = 1; column < 4; ++column)
        MainTable->setColumnWidth(column, 80);
    // The longest address is wider than its column in most fonts.
    MainTable->setColumnWidth(
        3, qMax(MainTable->columnWidth(3), cellTextWidth(MainTable, "255.255.255.255")));
    showAllColumns(MainTable);

    for (int slot = 0; slot < 4; ++slot)
        timerIds[slot] = -1;
    curRow = 0;
    missCount = 0;
    pollMode = 1;
    udpPort = 30069;

    makeSocket();
    frameLen = 959;
    rxBuf.fill(0);
    lastReply.fill(0);

    writeDlg = new Writing(this, "Wri", false);
    tableActive = 1;
    errDlg = new MessageErr(this, "mes", true);
    monitorDlg = new Monitor(this, "Monitor", true);
    configDlg = new Config(this, "Configure", true);
}

void MainWindow::destroy()
{
    StopAllTimers();
    if (udpSock)
        udpSock->close();
    fwImage.clear();
    fwImage.shrink_to_fit();
    delete writeDlg;
    writeDlg = nullptr;
    delete udpSock;
    udpSock = nullptr;
    delete errDlg;
    errDlg = nullptr;
    delete configDlg;
    configDlg = nullptr;
}

void MainWindow::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    if (id == pingTimer)
        onlineCheckTick();
    else if (id == timerIds[RescanAfterIP]) {
        KillAllTimers();
        Scan();
    } else if (id == timerIds[UploadTimer])
        uploadStep();
    else if (id == timerIds[RescanAfterDefaults]) {
        KillAllTimers();
        Scan();
    }
}

void MainWindow::ShowAIP(unsigned long)
{
}
