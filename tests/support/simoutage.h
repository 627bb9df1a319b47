#ifndef SIMOUTAGE_H
#define SIMOUTAGE_H

#include <QHostAddress>

// The link to one address goes down: from start() until end() (or the
// outage's end of life) a send to it fails with "no route to host", as when
// a cable is pulled or a route is lost. It changes the routes of the test's
// private network namespace, so it refuses to start in a namespace that has
// more than loopback.
class SimOutage
{
public:
    explicit SimOutage(const QHostAddress &address);
    ~SimOutage();
    SimOutage(const SimOutage &) = delete;
    SimOutage &operator=(const SimOutage &) = delete;

    bool start();
    void end();
    bool isOn() const { return m_on; }

private:
    bool route(const char *verb) const;

    const QHostAddress m_address;
    bool m_on = false;
};

#endif
