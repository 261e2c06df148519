// Datagrams of the DNS tests, composed field by field.
#ifndef TYXA_TESTS_RUNTIME_DNSTESTUTIL_H
#define TYXA_TESTS_RUNTIME_DNSTESTUTIL_H

#include <cstdint>
#include <string>

namespace dnstest {

inline std::string word(const uint16_t w) {
    return std::string{static_cast<char>(w >> 8), static_cast<char>(w & 0xFF)};
}

inline std::string header(const uint16_t id, const uint16_t flags, const uint16_t qd,
                          const uint16_t an, const uint16_t ns = 0, const uint16_t ar = 0) {
    return word(id) + word(flags) + word(qd) + word(an) + word(ns) + word(ar);
}

// a name in labels, ending with the zero byte
inline std::string name(const std::string &dotted) {
    std::string out;
    size_t beg = 0;
    while (beg < dotted.size()) {
        size_t end = dotted.find('.', beg);
        if (end == std::string::npos)
            end = dotted.size();
        out += static_cast<char>(end - beg);
        out += dotted.substr(beg, end - beg);
        beg = end + 1;
    }
    return out + '\0';
}

inline std::string pointer(const uint16_t offset) {
    return word(0xC000 | offset);
}

// a question of type A, class IN
inline std::string question(const std::string &dotted) {
    return name(dotted) + word(1) + word(1);
}

inline std::string record(const std::string &owner, const uint16_t type, const std::string &data,
                          const uint16_t rclass = 1) {
    return owner + word(type) + word(rclass) + word(0) + word(3600) +
           word(static_cast<uint16_t>(data.size())) + data;
}

inline std::string ipv4(const uint8_t a, const uint8_t b, const uint8_t c, const uint8_t d) {
    return std::string{static_cast<char>(a), static_cast<char>(b), static_cast<char>(c),
                       static_cast<char>(d)};
}

// an authoritative answer, no error
constexpr uint16_t AnswerFlags = 0x8400;
// the question's name starts right after the header
constexpr uint16_t QnameOffset = 12;

} // namespace dnstest

#endif
