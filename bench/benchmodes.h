#ifndef BENCHMODES_H
#define BENCHMODES_H

// The benchmark modes of tolm-bench; each prints its rows of the table.
int runExchange(int rounds);
int runUpload(int rounds);
int runIdle(const char *deviceAddress, int seconds);
int runStartup(const char *platform, int rounds);

#endif
