// One DNS response as received: the question, the A-record answers and the error it carries.
#ifndef TYXA_RUNTIME_DNSRESP_H
#define TYXA_RUNTIME_DNSRESP_H

#include "runtime/DnsQuery.h"
#include "xstd/Array.h"
#include "xstd/Error.h"
#include "xstd/NetAddr.h"

#include <cstdint>
#include <string>

class Socket;

// Parsing reads nothing beyond the bytes received and fails at the first
// violation; a failed parse always leaves an error.
class DnsResp {
public:
    DnsResp() = default;

    // reads one waiting datagram and parses it; false when none was read
    bool recv(Socket &sock);
    // parses the first TheMaxSize bytes as if they had just been received
    void load(const char *bytes, int size);
    void reset();

    const NetAddr &source() const { return theSource; }
    uint16_t id() const { return theId; }
    const NetAddr &question() const { return theQuestion; }
    // numeric addresses of the A records, in the order given
    const Array<NetAddr> &answers() const { return theAnswers; }
    // none, a response code's error, or errDnsRespParse
    const Error &error() const { return theError; }

private:
    bool parse();
    bool parseAnswers(int pos, int count, const std::string &qname);
    // reads the name at pos into name; pos moves past its bytes at pos
    bool readName(int &pos, std::string &name) const;
    bool readWord(int &pos, uint16_t &word) const;

    NetAddr theSource;
    NetAddr theQuestion;
    Array<NetAddr> theAnswers;
    Error theError;
    uint16_t theId = 0;
    int theSize = 0;
    char theDatagram[DnsQuery::TheMaxSize];
};

#endif
