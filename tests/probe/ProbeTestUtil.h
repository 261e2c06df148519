// Helpers shared by the probe tests: addresses, big-endian words, stored histograms.
#ifndef TYXA_TESTS_PROBE_PROBETESTUTIL_H
#define TYXA_TESTS_PROBE_PROBETESTUTIL_H

#include "base/Histogram.h"
#include "base/OLog.h"
#include "xstd/NetAddr.h"

#include <arpa/inet.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

// a numeric address without host text, as addresses loaded from a peer are
inline NetAddr numAddr(const char *dotted, const int port) {
    in_addr addr;
    inet_pton(AF_INET, dotted, &addr);
    return NetAddr(addr, port);
}

// a 32-bit word in network byte order
inline std::string be(const int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    const char bytes[4] = {static_cast<char>(u >> 24), static_cast<char>(u >> 16),
                           static_cast<char>(u >> 8), static_cast<char>(u)};
    return std::string(bytes, 4);
}

// the program log's header words
inline std::string progHeader() {
    return std::string("Tyxa") + "Log." + be(0) + be(6) + be(6) + be(0);
}

// a histogram's stored form, as a plain log writes it after its own header
inline std::string storedHist(const Histogram &hist) {
    auto stream = std::make_unique<std::ostringstream>();
    std::ostringstream &buf = *stream;
    OLog log;
    log.stream("hist", std::move(stream));
    hist.store(log);
    log.flush(log.size());
    return buf.str().substr(12);
}

#endif
