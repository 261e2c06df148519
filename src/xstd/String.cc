/*
 * Keeps text in StrBuf records that copies share: attach adds a sharer, letGo drops one and
 * deletes the record with the last. append calls unshare before it writes, so other sharers keep
 * the old text. A record's size counts the closing NUL, so len() is one less and no spare room is
 * kept. StrIter walks a text by pointers into a record that it shares. The use count is a plain
 * integer, so sharers must stay in one thread.
 */
#include "xstd/String.h"

#include "xstd/Assert.h"

#include <cstring>
#include <memory>
#include <ostream>

// The shared record: text of size bytes ending in NUL, and the number of sharers.
class StrBuf {
public:
    // (re)fills a record that no String holds yet
    void fill(const char *bytes, int aSize) {
        Assert(!theUseLvl);
        // value-initialised, so every byte not copied reads as NUL
        text = std::make_unique<char[]>(aSize);
        size = aSize;
        if (bytes && aSize > 0)
            std::memcpy(text.get(), bytes, aSize);
    }

    // grows in place to exactly aSize bytes, keeping the old ones
    void grow(int aSize) {
        // aSize must not be below size, or the copy overruns; reserve sees to that. The text
        // moves, so pointers from cstr() go stale.
        std::unique_ptr<char[]> bigger = std::make_unique<char[]>(aSize);
        std::memcpy(bigger.get(), text.get(), size);
        text = std::move(bigger);
        size = aSize;
    }

    std::unique_ptr<char[]> text;
    int32_t size = 0;
    int32_t theUseLvl = 0;
};

// A record handed over to String's manual use count; letGo takes it back.
static StrBuf *newBuf(const char *bytes, int size) {
    std::unique_ptr<StrBuf> buf = std::make_unique<StrBuf>();
    buf->fill(bytes, size);
    return buf.release();
}

String::String(const char *text) {
    if (text)
        attach(newBuf(text, static_cast<int>(std::strlen(text)) + 1));
}

String::String(const String &other) {
    attach(other.theBuf);
}

String::String(String &&other) noexcept : theBuf(other.theBuf) {
    other.theBuf = nullptr;
}

String::~String() {
    letGo();
}

String &String::operator=(const String &other) {
    // Records are compared, not addresses: with a shared record there is nothing to do, and in
    // self-assignment letGo would drop the text before attach could take it.
    if (theBuf != other.theBuf) {
        letGo();
        attach(other.theBuf);
    }
    return *this;
}

String &String::operator=(String &&other) noexcept {
    if (this != &other) {
        letGo();
        theBuf = other.theBuf;
        other.theBuf = nullptr;
    }
    return *this;
}

String &String::operator=(const char *text) {
    // the text may live in our own buffer, so copy it before letting go
    String copy(text);
    return *this = std::move(copy);
}

void String::attach(StrBuf *buf) {
    theBuf = buf;
    if (theBuf)
        ++theBuf->theUseLvl;
}

void String::letGo() {
    if (!theBuf)
        return;
    if (--theBuf->theUseLvl <= 0) {
        const std::unique_ptr<StrBuf> last(theBuf);
    }
    theBuf = nullptr;
}

const char *String::cstr() const {
    return theBuf ? theBuf->text.get() : nullptr;
}

int String::len() const {
    return theBuf ? theBuf->size - 1 : 0;
}

const char *String::chr(const char c) const {
    // Searches len() bytes, so the closing NUL is not found but text behind an inner NUL is; find
    // stops at the first NUL.
    return theBuf ? static_cast<const char *>(std::memchr(cstr(), c, len())) : nullptr;
}

const char *String::rchr(const char c) const {
    if (!theBuf)
        return nullptr;
    for (const char *p = cstr() + len(); p > cstr();) {
        if (*--p == c)
            return p;
    }
    return nullptr;
}

const char *String::find(const char *sub) const {
    return theBuf && sub ? std::strstr(cstr(), sub) : nullptr;
}

String String::operator()(const int beg, const int end) const {
    // For "hello", (1, 3) gives "el" and (2, 99) is cut to "llo"; (6, 9) gives length -1 and fails
    // the Assert.
    const int e = end < len() ? end : len();
    const int len = e - beg;
    Assert(len >= 0);
    // a negative beg would read before the text
    Assert(beg >= 0);
    String piece;
    piece.append(len > 0 ? cstr() + beg : "", len);
    return piece;
}

bool String::operator==(const String &other) const {
    if (!theBuf || !other.theBuf)
        return false;
    return theBuf == other.theBuf || (theBuf->size == other.theBuf->size &&
                                      std::memcmp(cstr(), other.cstr(), theBuf->size) == 0);
}

bool String::operator==(const char *text) const {
    return *this == String(text);
}

String &String::append(const char *buf, const int size) {
    Assert(buf || !size);
    Assert(size >= 0);
    // bytes of our own text must outlive the regrowth below
    const char *const own = cstr();
    // Sharing the record in keep raises its use count above 1, so unshare() moves this String to a
    // copy and buf goes on pointing at the old bytes until the return.
    const String keep = own && buf >= own && buf < own + theBuf->size ? *this : String();
    unshare();
    const bool needsNul = size == 0 || buf[size - 1] != '\0';
    const int oldLen = len();
    // With oldLen 3, "de" of size 2 and "de" with its NUL of size 3 both give newSize 6. Size 0 on
    // an unset String gives 1, which makes it set and empty.
    const int newSize = oldLen + size + (needsNul ? 1 : 0);
    reserve(newSize);
    Assert(theBuf);
    if (size > 0)
        std::memmove(theBuf->text.get() + oldLen, buf, size);
    theBuf->text[theBuf->size - 1] = '\0';
    return *this;
}

String &String::operator+=(const String &other) {
    return append(other.cstr(), other.len());
}

String &String::operator+=(const char c) {
    return append(&c, 1);
}

void String::unshare() {
    if (!theBuf || theBuf->theUseLvl <= 1)
        return;
    // Copied before the old record is given up: if the allocation throws, this String is
    // unchanged.
    StrBuf *const copy = newBuf(theBuf->text.get(), theBuf->size);
    --theBuf->theUseLvl;
    theBuf = nullptr;
    attach(copy);
}

void String::reserve(const int size) {
    if (!theBuf)
        attach(newBuf(nullptr, size));
    else if (theBuf->size < size)
        theBuf->grow(size);
}

char *String::alloc(const int size) {
    letGo();
    attach(newBuf(nullptr, size));
    return theBuf->text.get();
}

std::ostream &String::print(std::ostream &os) const {
    if (!theBuf)
        return os << "<none>";
    return os.write(cstr(), len());
}

String operator+(const String &a, const String &b) {
    String sum;
    sum.append(a.cstr(), a.len());
    sum.append(b.cstr(), b.len());
    return sum;
}

String Stream2String(const std::ostringstream &os) {
    const std::string text = os.str();
    String s;
    std::memcpy(s.alloc(static_cast<int>(text.size()) + 1), text.c_str(), text.size() + 1);
    return s;
}

StrIter::StrIter(const String &aStr, const char aDelim) : theStr(aStr), theDelim(aDelim) {
    theStart = theStr.cstr();
    scan();
}

void StrIter::scan() {
    thePos = theStart;
    while (thePos && *thePos && *thePos != theDelim)
        ++thePos;
}

void StrIter::next() {
    if (!thePos)
        return;
    // In "a,,b" the middle piece is empty yet counts, since theStart stands on a delimiter. In
    // "a," the walk ends after "a", since theStart then stands on the NUL.
    if (*thePos == theDelim && *thePos) {
        theStart = thePos + 1;
        scan();
    } else {
        theStart = thePos;
    }
}

String StrIter::token() const {
    String piece;
    // For an unset String both pointers are null, and the token is a set, empty String.
    const int len = static_cast<int>(thePos - theStart);
    piece.append(len > 0 ? theStart : "", len);
    return piece;
}
