/*
 * Builds the scripted wire behaviour of one simulated device request: the on() factories choose
 * what a rule matches, the chained setters record how the answer is changed, and the device then
 * calls matches(), spend(), stallRemainingMs() and datagrams() for each request. A rule for a
 * request kind ignores the prefix. The remaining count and the stall deadline are the only state
 * that changes once the rule is in use.
 */
#include "simrule.h"

SimRule SimRule::on(SimRequest request)
{
    SimRule rule;
    rule.m_request = request;
    return rule;
}

SimRule SimRule::on(const QByteArray &prefix)
{
    SimRule rule;
    rule.m_prefix = prefix;
    return rule;
}

SimRule &SimRule::times(int count)
{
    // A count of 0 or less still serves one request.
    m_remaining = qMax(count, 1);
    return *this;
}

SimRule &SimRule::always()
{
    // spend() only counts down positive values, so -1 never reaches 0.
    m_remaining = -1;
    return *this;
}

SimRule &SimRule::reply(const QByteArray &raw)
{
    m_reply = raw;
    return *this;
}

SimRule &SimRule::silent()
{
    m_silent = true;
    return *this;
}

SimRule &SimRule::lost()
{
    m_lost = true;
    return *this;
}

SimRule &SimRule::delay(int ms)
{
    m_delayMs = ms;
    return *this;
}

SimRule &SimRule::duplicate(int copies)
{
    m_copies = copies;
    return *this;
}

SimRule &SimRule::copiesLate(int requests)
{
    m_copiesLateBy = requests;
    return *this;
}

SimRule &SimRule::copiesAfter(int ms)
{
    m_copiesAfterMs = ms;
    return *this;
}

SimRule &SimRule::foreignFirst(const QByteArray &raw, int count)
{
    m_foreign = raw;
    m_foreignCount = count;
    return *this;
}

SimRule &SimRule::oversizedFirst(int size, int count)
{
    m_oversizedSize = size;
    m_oversizedCount = count;
    return *this;
}

SimRule &SimRule::junkFirst(const QByteArray &raw)
{
    m_junk = raw;
    return *this;
}

SimRule &SimRule::pauseBeforeReply(int ms)
{
    m_pauseMs = ms;
    return *this;
}

SimRule &SimRule::stall(int ms)
{
    m_stallMs = ms;
    return *this;
}

bool SimRule::matches(SimRequest request, const QByteArray &bytes) const
{
    if (m_request)
        return *m_request == request;
    return bytes.startsWith(m_prefix);
}

bool SimRule::spend()
{
    // The stall clock starts at the first matching request and is never reset.
    if (m_stallMs > 0 && m_stallEnd.isForever())
        m_stallEnd.setRemainingTime(m_stallMs);
    if (m_remaining > 0)
        --m_remaining;
    return m_remaining == 0;
}

int SimRule::stallRemainingMs() const
{
    if (m_stallMs <= 0 || m_stallEnd.isForever())
        return 0;
    return int(m_stallEnd.remainingTime());
}

QList<SimRule::Datagram> SimRule::datagrams(const QByteArray &deviceReply) const
{
    std::optional<QByteArray> reply = m_reply;
    if (!reply && !deviceReply.isEmpty())
        reply = deviceReply;
    QList<Datagram> out;
    if (m_junk)
        out.append({*m_junk, false});
    if (m_oversizedSize > 0) {
        // Padding with truncation means the datagram is always exactly `size` bytes: a 10-byte
        // reply at size 3000 carries 2990 trailing zeros.
        const QByteArray oversized =
            reply.value_or(QByteArray()).leftJustified(m_oversizedSize, '\0', true);
        for (int i = 0; i < m_oversizedCount; ++i)
            out.append({oversized, false});
    }
    if (m_foreign) {
        for (int i = 0; i < m_foreignCount; ++i)
            out.append({*m_foreign, true});
    }
    if (reply && !m_silent) {
        for (int i = 0; i < m_copies; ++i) {
            // The first reply waits m_pauseMs only if something went before it; each later copy
            // waits m_copiesAfterMs and is held back by m_copiesLateBy requests.
            const int pause = i == 0 ? (out.isEmpty() ? 0 : m_pauseMs) : m_copiesAfterMs;
            out.append({*reply, false, pause, i == 0 ? 0 : m_copiesLateBy});
        }
    }
    return out;
}
