#ifndef SIMRESPONDER_H
#define SIMRESPONDER_H

#include "simdevicestate.h"

#include <QByteArray>

// What the device answers to a request, without the trailing bytes; empty
// when it does not answer. The request also takes effect on the state
// (a written block, a new clock, the new IP address, firmware chunks).
QByteArray simAnswer(SimDeviceState &state, const QByteArray &request);

#endif
