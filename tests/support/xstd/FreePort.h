// A port for the servers of tests and fuzz targets that run beside others on one host.
#ifndef TYXA_TESTS_SUPPORT_XSTD_FREEPORT_H
#define TYXA_TESTS_SUPPORT_XSTD_FREEPORT_H

// A port that no TCP or UDP socket of any local address is bound to at the moment, or -1.
// It is taken below the ephemeral range, where no connection of another test takes it
// as its local port meanwhile.
int FreePort();

#endif
