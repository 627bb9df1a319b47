#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "monitorreply.h"
#include "ui_mainwindow.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QHostAddress>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class QUdpSocket;
class MessageErr;
class Writing;
class Monitor;
class Config;

// The main window owns every exchange with the devices: the one UDP socket,
// the current device, the password of the running command, the timers and
// the buffers. Its dialogs never talk to a device.
//
// Each exchange runs to its end inside the slot or timer event that started
// it, blocking on the socket with short waits; the ordering of timers,
// prompts and replies depends on that.
//
// The implementation is split by concern: mainwindow.cpp (form and hooks),
// link.cpp (socket, frames, timers), discovery.cpp (scan, table, online
// check), configcommands.cpp, devicecommands.cpp and firmware.cpp.
class MainWindow : public QDialog, public Ui::MainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr, const char *name = nullptr,
                        bool modal = false, Qt::WindowFlags fl = {});
    ~MainWindow() override;

    virtual bool UploadFirmware();
    virtual unsigned long IPToLong(unsigned char *ip);
    virtual bool StrToIP(const QString &text, unsigned char *out);
    virtual bool RequestLogin();
    virtual bool SendFrame(unsigned char *buf, unsigned short port);
    virtual bool ReadReply(unsigned char *dest, bool showError);
    virtual bool CheckDevice();
    virtual bool SendConfig(int blockLength);

    void SendNewIP(unsigned long address);
    void KillAllTimers();

    // The dialogs that live as long as the window.
    MessageErr *errDlg = nullptr;
    Writing *writeDlg = nullptr;
    Monitor *monitorDlg = nullptr;
    Config *configDlg = nullptr;

public slots:
    virtual void Scan();
    virtual void SetIP();
    virtual void Configure();
    virtual void TolmAb();
    virtual void actualize();
    virtual bool IPchan();
    virtual void LongToIP(unsigned long value, unsigned char *out);
    void timerEvent(QTimerEvent *event) override;
    virtual void StopL();
    virtual void TimerUpdate();
    virtual void TimeOut(int id);
    virtual void ShowAIP(unsigned long address);
    virtual int sifrpass(const QString &password, unsigned char *out);
    virtual bool DafaultSet();
    virtual bool Firmware();
    virtual bool ConnectToIP();
    virtual bool ping();
    virtual void SetDate();
    virtual void DoDateTime(unsigned char *time);
    virtual bool ShowMonitor();

protected slots:
    virtual void languageChange();

protected:
    // Slots of the eight timer ids that KillAllTimers stops together.
    enum TimerSlot { LoginTimer = 3, RescanAfterIP = 4, UploadTimer = 5, RescanAfterDefaults = 6 };
    static constexpr int TimerStopped = -10;
    static constexpr int BufferSize = 2048;

    // Link state shared by every command.
    QUdpSocket *udpSock = nullptr;
    unsigned short udpPort = 0;
    QHostAddress peerAddr{quint32(0)};
    unsigned char curIP[4] = {0, 0, 0, 0};
    unsigned long curIPnum = 0;
    QString curPassword;
    int frameLen = 0;
    std::array<unsigned char, BufferSize> rxBuf{};
    std::array<unsigned char, BufferSize> lastReply{};
    qint16 missCount = 0;
    quint8 pollMode = 0;
    // The end of the wait that the next read belongs to; expired when the
    // read has none.
    QDeadlineTimer replyDeadline;
    // How many bytes of its datagram the last ReadReply copied: 0 when it
    // read none. A reply shorter than its kind is no such reply.
    qint64 replyLength = 0;
    int pingTimer = TimerStopped;
    int timerIds[8] = {0, 0, 0, 0, 0, 0, 0, 0};

    // Device table.
    qint16 curRow = 0;
    quint8 tableActive = 0;
    QString rowSerial[20];

    // Firmware upload.
    std::vector<unsigned char> fwImage;
    int fwSeq = 0;
    int fwLast = 0;
    int fwChunks = 0;

    void makeSocket();
    // A socket that is no longer bound is made anew.
    void keepSocketBound();
    bool waitForMore(int msecs);
    // Sends length bytes to peerAddr; a failed send leaves a new socket for
    // the next one. True when every byte went.
    bool writeToPeer(const unsigned char *buf, int length, unsigned short port);
    // Whether a datagram from this sender may answer a request to peerAddr.
    bool isFromPeer(const QHostAddress &sender) const;
    void StopAllTimers();
    void stopTimer(int &id);
    void showError(const QString &text, const QColor &colour);
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);
    // Whether a datagram from the peer, its bytes as read less the last
    // three, answers the request of the read under way. Any does when none
    // is given.
    using ReplyTest = std::function<bool(const unsigned char *reply, qint64 length)>;
    // Reads the first answer queued or arriving within the wait under way;
    // what does not answer is dropped and the wait goes on.
    qint64 takeDatagram(unsigned char *into, const ReplyTest &answers = {});
    // ReadReply without the no-reply message: a read that finds no answer
    // may give the device up and stop the timers.
    bool readAnswer(unsigned char *dest, const ReplyTest &answers);
    // The no-reply message, when the last read gave the device up.
    void showNoReply();
    // What came for a record request within its three waits: the record
    // (read into rxBuf), only copies of records already taken, or nothing.
    enum class RecordAnswer { Record, OnlyCopies, Nothing };
    RecordAnswer readRecordAnswer(monitorreply::TakenReplies &taken,
                                  monitorreply::RecordCopies &copies);
    void sendDatagram(const unsigned char *buf, int length);
    // Before a command's first request: nothing queued is taken for its
    // reply.
    void discardQueued();
    // Waits for the reply to a request just sent and reads it into the
    // zeroed buffer: 200 ms, then 500 ms more with the no-reply message.
    bool readStandardReply(std::array<unsigned char, BufferSize> &buffer);
    // Asks for the device password into curPassword; false when cancelled.
    bool askPassword();
    // The device refused the password: timers stop and the password is
    // forgotten.
    void refusePassword();
    // The current device becomes the destination of a request of the usual
    // length.
    void aimAtCurrentDevice();
    // Asks for the password and sends the read request 1, 0, subCommand with
    // its whole text; false when no password was given or the device refused
    // it. The reply is in the buffer.
    bool readWithPassword(unsigned char subCommand,
                          std::array<unsigned char, BufferSize> &buffer);
    void showInfo(const QString &text, const char *name = "mse");

    void onlineCheckTick();
    void uploadStep();

private:
    void init();
    void destroy();
};

#endif
