#ifndef SIMRULE_H
#define SIMRULE_H

#include "simrequest.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QMetaType>
#include <optional>

// A scripted change to how a device answers the requests it matches, e.g.
//   device->addRule(SimRule::on(SimRequest::ReadClock).delay(300).duplicate());
// The device still handles the request (its state changes as usual); the rule
// only changes what goes on the wire. A rule serves one matching request
// unless times() or always() says otherwise; the first rule that matches wins.
// Rules may be kept in QTest data columns.
class SimRule
{
public:
    // One datagram to send, from the device or from the foreign address.
    struct Datagram {
        QByteArray bytes;
        bool fromForeign = false;
        int pauseMs = 0;  // the pause before this datagram goes
        int lateBy = 0;   // held until this many more requests have arrived
    };

    // A rule that matches every request.
    SimRule() = default;
    static SimRule on(SimRequest request);
    // Matches requests that start with these bytes.
    static SimRule on(const QByteArray &prefix);

    SimRule &times(int count);
    SimRule &always();
    // Sends these bytes instead of the device's reply, exactly as given (no
    // trailing bytes are added; an empty array is a zero-length datagram).
    SimRule &reply(const QByteArray &raw);
    // Sends no reply (the datagrams asked for "first" still go).
    SimRule &silent();
    // The request is lost on its way: the device neither records, handles
    // nor answers it.
    SimRule &lost();
    // Sends everything this many milliseconds later.
    SimRule &delay(int ms);
    // Sends the reply this many times.
    SimRule &duplicate(int copies = 2);
    // The copies after the first reply go only when the device's `requests`-th
    // next request arrives, just before its answer: the worst moment for a
    // receiver that clears its queue before each request, at a moment the
    // test chooses. Use with duplicate().
    SimRule &copiesLate(int requests = 1);
    // Each copy after the first reply goes this many milliseconds after the
    // one before it. Use with duplicate().
    SimRule &copiesAfter(int ms);
    // Before the reply: these bytes from the foreign address (not a device),
    // `count` times (a flood when large).
    SimRule &foreignFirst(const QByteArray &raw, int count = 1);
    // Before the reply: the reply padded with zeros to `size` bytes, from the
    // device, too long for the configurator's 2048-byte buffer; `count` times.
    SimRule &oversizedFirst(int size = 3000, int count = 1);
    // Before the reply: these bytes from the device.
    SimRule &junkFirst(const QByteArray &raw = QByteArray(12, char(0xA5)));
    // A pause between the datagrams asked for "first" and the reply, so that
    // the receiver has read them before the reply comes.
    SimRule &pauseBeforeReply(int ms);
    // The device stalls for this many milliseconds from the first request
    // the rule matches: the answers to every request it matches meanwhile
    // go together when the stall ends, later ones at once. Use with times()
    // or always().
    SimRule &stall(int ms);

    bool matches(SimRequest request, const QByteArray &bytes) const;
    // Counts one matching request; true when the rule is used up.
    bool spend();
    int delayMs() const { return m_delayMs; }
    // How long the stall that holds the answer to the request just counted
    // still runs; 0 when none does.
    int stallRemainingMs() const;
    bool isLost() const { return m_lost; }
    // What goes on the wire, in order, given the device's own reply (empty
    // when the device does not answer).
    QList<Datagram> datagrams(const QByteArray &deviceReply) const;

private:
    std::optional<SimRequest> m_request;
    QByteArray m_prefix;
    int m_remaining = 1;  // -1: never used up
    std::optional<QByteArray> m_reply;
    bool m_silent = false;
    bool m_lost = false;
    int m_delayMs = 0;
    int m_copies = 1;
    int m_copiesLateBy = 0;
    int m_copiesAfterMs = 0;
    std::optional<QByteArray> m_foreign;
    int m_oversizedSize = 0;
    int m_oversizedCount = 1;
    int m_foreignCount = 1;
    std::optional<QByteArray> m_junk;
    int m_pauseMs = 0;
    int m_stallMs = 0;
    QDeadlineTimer m_stallEnd{QDeadlineTimer::Forever};
};

Q_DECLARE_METATYPE(SimRule)

#endif
