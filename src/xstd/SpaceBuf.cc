/*
 * Copies stream output into the caller's memory and reports success even when that is full, since
 * a failure would set badbit and keep theDropped from counting the rest.
 */
#include "xstd/SpaceBuf.h"

#include <algorithm>

void SpaceBuf::reset(char *space, const int32_t size) {
    setp(space, space + size);
    theDropped = 0;
}

SpaceBuf::int_type SpaceBuf::overflow(const int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        ++theDropped;
    return traits_type::not_eof(c);
}

std::streamsize SpaceBuf::xsputn(const char *s, const std::streamsize n) {
    const std::streamsize size = std::min<std::streamsize>(n, epptr() - pptr());
    std::copy(s, s + size, pptr());
    pbump(static_cast<int>(size));
    theDropped += n - size;
    return n;
}
