#ifndef MONITORPROBE_H
#define MONITORPROBE_H

#include "monitor.h"

// Opens the monitor's log stores to the tests.
class MonitorProbe : public Monitor
{
public:
    using Monitor::Monitor;

    using Monitor::logBufEL;
    using Monitor::logBufSL;
    using Monitor::logBufUL;
};

#endif
