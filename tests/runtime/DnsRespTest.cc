// The DNS reply reader: golden responses, response codes, and truncated and hostile datagrams.
#include "runtime/DnsResp.h"

#include "DnsTestUtil.h"
#include "runtime/ErrorCatalogue.h"

#include <gtest/gtest.h>

#include <string>

using namespace dnstest;

namespace {

struct Case {
    const char *label;
    // Held as a string with its length, since the datagrams contain zero bytes.
    std::string datagram;
    Error error;          // none for a good response
    const char *question; // null when the parse fails before it
    std::string answers;  // dotted, blank-separated
};

std::string Answers(const DnsResp &resp) {
    std::string out;
    for (int i = 0; i < resp.answers().count(); ++i) {
        // Copied because syncName() changes the address; it provides the dotted text.
        NetAddr addr = resp.answers()[i];
        addr.syncName();
        out += (out.empty() ? "" : " ") + std::string(addr.host().cstr());
    }
    return out;
}

void Check(const Case &c) {
    DnsResp resp;
    resp.load(c.datagram.data(), static_cast<int>(c.datagram.size()));
    EXPECT_EQ(resp.error(), c.error) << c.label << ": " << resp.error();
    if (c.question) {
        // Compared for failed responses too: when the fault lies after the question, the question
        // must already have been read.
        EXPECT_EQ(std::string(resp.question().host().cstr()), c.question) << c.label;
    } else {
        EXPECT_FALSE(resp.question().host()) << c.label;
    }
    // what the reader got before failing is never used, so only good ones are compared
    if (!c.error) {
        EXPECT_EQ(Answers(resp), c.answers) << c.label;
    }
}

const std::string Qh1 = question("h1.bench.test");
// This points at whatever question follows the header, so it serves as the owner name for other
// questions too, such as that of alias.bench.test.
const std::string H1 = pointer(QnameOffset);
const std::string A1 = ipv4(10, 0, 1, 1);
const std::string A2 = ipv4(10, 0, 1, 2);

// alias.bench.test CNAME h1.bench.test: "h1" and a pointer to the question's "bench.test"
std::string AliasThenA(const std::string &aOwnerName) {
    const std::string head = header(3, AnswerFlags, 1, 2) + question("alias.bench.test");
    // The first three bytes of name("h1") are the length and "h1" without the zero end, which the
    // pointer replaces. The question's name starts at 12 and "alias" with its length takes 6
    // bytes, so "bench.test" is at 18.
    const std::string cname = record(H1, 5, name("h1").substr(0, 3) + pointer(18));
    // The CNAME's data is the last 5 bytes of its record: 3 for the label and 2 for the pointer.
    // With 34 bytes of head and 17 of record, the target name is at 46.
    const uint16_t targetAt = static_cast<uint16_t>(head.size() + cname.size() - 5);
    // An empty argument makes the A record belong to the CNAME's target; any other owner is used
    // as given, to test a name the chain does not lead to.
    return head + cname + record(aOwnerName.empty() ? pointer(targetAt) : aOwnerName, 1, A1);
}

} // namespace

TEST(DnsRespTest, GoodResponses) {
    // Some values to know: pointer(15) skips the 3 bytes of "h1" at 12 and so names bench.test;
    // the A record with class 3 is stepped over like a foreign type; 0x87F0 sets bits around the
    // response code but leaves its four bits zero.
    const Case cases[] = {
        {"one A", header(1, AnswerFlags, 1, 1) + Qh1 + record(H1, 1, A1), Error(), "h1.bench.test",
         "10.0.1.1"},
        {"A records in order",
         header(2, AnswerFlags, 1, 2) + Qh1 + record(H1, 1, A2) + record(H1, 1, A1), Error(),
         "h1.bench.test", "10.0.1.2 10.0.1.1"},
        {"owner written out",
         header(2, AnswerFlags, 1, 1) + Qh1 + record(name("h1.bench.test"), 1, A1), Error(),
         "h1.bench.test", "10.0.1.1"},
        {"CNAME then A of its target", AliasThenA(""), Error(), "alias.bench.test", "10.0.1.1"},
        {"other types stepped over",
         header(2, AnswerFlags, 1, 3) + Qh1 + record(H1, 16, "\x05hello") + record(H1, 1, A1, 3) +
             record(H1, 1, A2),
         Error(), "h1.bench.test", "10.0.1.2"},
        // names without A records: the lookup turns them into its failure
        {"no data",
         header(2, AnswerFlags, 1, 0, 1) + Qh1 + record(pointer(15), 6, std::string(22, 'x')),
         Error(), "h1.bench.test", ""},
        {"CNAME alone", header(2, AnswerFlags, 1, 1) + Qh1 + record(H1, 5, name("elsewhere.test")),
         Error(), "h1.bench.test", ""},
        {"bits beside the code", header(2, 0x87F0, 1, 1) + Qh1 + record(H1, 1, A1), Error(),
         "h1.bench.test", "10.0.1.1"},
        {"bytes after the answers",
         header(2, AnswerFlags, 1, 1, 0, 1) + Qh1 + record(H1, 1, A1) + "junk", Error(),
         "h1.bench.test", "10.0.1.1"},
    };
    for (const Case &c : cases)
        Check(c);
}

// The code is the low four bits; the rest of the response is still read.
TEST(DnsRespTest, ResponseCodesBecomeErrors) {
    // Codes 1 to 5 have errors of their own; the higher ones tried here share errDnsRCode.
    const struct {
        uint16_t rcode;
        Error error;
    } codes[] = {{1, errDnsQueryParse}, {2, errDnsSrvFailure}, {3, errDnsNoName},
                 {4, errDnsNotImpl},    {5, errDnsRefused},    {6, errDnsRCode},
                 {7, errDnsRCode},      {8, errDnsRCode},      {9, errDnsRCode},
                 {15, errDnsRCode}};
    for (const auto &code : codes) {
        const std::string label = "rcode " + std::to_string(code.rcode);
        // Each code is tried twice. With one question the response is well formed and the name is
        // read; with a count of two the parse fails before the question, and the error must still
        // be the code's, not errDnsRespParse.
        Check({label.c_str(), header(4, 0x8400 | code.rcode, 1, 0) + question("missing.bench.test"),
               code.error, "missing.bench.test", ""});
        // a failed parse keeps the code's error
        Check({label.c_str(), header(4, 0x8400 | code.rcode, 2, 0), code.error, nullptr, ""});
    }
}

TEST(DnsRespTest, TruncatedResponsesFail) {
    // 47 bytes: 12 of header, 19 of question and 16 of record. The loop stops at 46, as the whole
    // datagram is a good response.
    const std::string good = header(5, AnswerFlags, 1, 1) + Qh1 + record(H1, 1, A1);
    // every cut short of the whole datagram, through the header, the name, the fixed parts and the
    // data
    for (size_t size = 0; size < good.size(); ++size) {
        const std::string label = "cut at " + std::to_string(size);
        // From 31 bytes on the question is complete, so it is expected even though the response as
        // a whole fails.
        const bool questionRead = size >= 12 + Qh1.size();
        Check({label.c_str(), good.substr(0, size), errDnsRespParse,
               questionRead ? "h1.bench.test" : nullptr, ""});
    }
}

TEST(DnsRespTest, HostileResponsesFail) {
    // Announces one question and one answer; cases with a fault in the question or in the counts
    // write their own header.
    const std::string head = header(6, AnswerFlags, 1, 1);
    // Where the first answer's owner name starts, 31 here; the pointer cases aim at it or just
    // past it.
    const uint16_t answerAt = static_cast<uint16_t>(12 + Qh1.size());
    // In "CNAME name running past its data", the first 10 bytes keep owner, type, class and time
    // to live; a length of 2 then precedes a name of 4 bytes. In the ring, "a" at 12 points to 16,
    // where "b" points back to 12, so a reader following pointers without a limit would never
    // finish. The name over 255 bytes has four labels of 64 bytes with their lengths and the end
    // byte: 257.
    const Case cases[] = {
        {"no question", header(6, AnswerFlags, 0, 1) + record(name("h1"), 1, A1), errDnsRespParse,
         nullptr, ""},
        {"two questions", header(6, AnswerFlags, 2, 0) + Qh1 + Qh1, errDnsRespParse, nullptr, ""},
        {"question not A", header(6, AnswerFlags, 1, 0) + name("h1") + word(28) + word(1),
         errDnsRespParse, nullptr, ""},
        {"question not IN", header(6, AnswerFlags, 1, 0) + name("h1") + word(1) + word(3),
         errDnsRespParse, nullptr, ""},
        {"answer for another name", head + Qh1 + record(name("h2.bench.test"), 1, A1),
         errDnsRespParse, "h1.bench.test", ""},
        {"answer in other case", head + Qh1 + record(name("H1.bench.test"), 1, A1), errDnsRespParse,
         "h1.bench.test", ""},
        {"A of a name no CNAME led to", AliasThenA(name("h2").substr(0, 3) + pointer(18)),
         errDnsRespParse, "alias.bench.test", ""},
        {"A data of 3 bytes", head + Qh1 + record(H1, 1, "\x0a\x00\x01"), errDnsRespParse,
         "h1.bench.test", ""},
        {"A data of 5 bytes", head + Qh1 + record(H1, 1, A1 + "x"), errDnsRespParse,
         "h1.bench.test", ""},
        {"CNAME data longer than its name", head + Qh1 + record(H1, 5, name("h2") + "x"),
         errDnsRespParse, "h1.bench.test", ""},
        {"CNAME name running past its data",
         head + Qh1 + record(H1, 5, name("h2")).substr(0, 10) + word(2) + name("h2"),
         errDnsRespParse, "h1.bench.test", ""},
        {"more answers than bytes",
         header(6, AnswerFlags, 1, 3) + Qh1 + record(H1, 1, A1) + record(H1, 1, A2),
         errDnsRespParse, "h1.bench.test", ""},
        {"answer count of 65535", header(6, AnswerFlags, 1, 65535) + Qh1 + record(H1, 1, A1),
         errDnsRespParse, "h1.bench.test", ""},
        {"data length past the end",
         head + Qh1 + H1 + word(1) + word(1) + word(0) + word(0) + word(60000) + A1,
         errDnsRespParse, "h1.bench.test", ""},
        {"label past the end", header(6, AnswerFlags, 1, 0) + "\x3fshort", errDnsRespParse, nullptr,
         ""},
        {"label with a NUL",
         header(6, AnswerFlags, 1, 0) + std::string("\x03h\0x\0", 5) + word(1) + word(1),
         errDnsRespParse, nullptr, ""},
        {"pointer to itself", head + Qh1 + record(pointer(answerAt), 1, A1), errDnsRespParse,
         "h1.bench.test", ""},
        {"pointer forward", head + Qh1 + record(pointer(answerAt + 2), 1, A1), errDnsRespParse,
         "h1.bench.test", ""},
        {"pointer outside the message", head + Qh1 + record(pointer(0x3FFF), 1, A1),
         errDnsRespParse, "h1.bench.test", ""},
        {"pointer cut in half", head + Qh1 + "\xc0", errDnsRespParse, "h1.bench.test", ""},
        // "x" then a pointer back to the "x": each pass reads the label again
        {"pointer into its own run",
         head + Qh1 + "\x01x" + pointer(answerAt) + word(1) + word(1) + word(0) + word(0) +
             word(4) + A1,
         errDnsRespParse, "h1.bench.test", ""},
        // two names pointing at each other
        {"pointers in a ring",
         header(6, AnswerFlags, 1, 0) +
             "\x01"
             "a" +
             pointer(16) +
             "\x01"
             "b" +
             pointer(12) + word(1) + word(1),
         errDnsRespParse, nullptr, ""},
        {"name over 255 bytes",
         header(6, AnswerFlags, 1, 0) +
             name(std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') +
                  "." + std::string(63, 'd')) +
             word(1) + word(1),
         errDnsRespParse, nullptr, ""},
    };
    for (const Case &c : cases)
        Check(c);
}

TEST(DnsRespTest, LongestNameIsRead) {
    // Three labels of 64 bytes with their length bytes, one of 62 and the end byte make 255, the
    // longest name accepted; HostileResponsesFail has one of 257.
    const std::string longest = std::string(63, 'a') + "." + std::string(63, 'b') + "." +
                                std::string(63, 'c') + "." + std::string(61, 'd');
    ASSERT_EQ(name(longest).size(), 255u);
    Check({"255 bytes", header(7, AnswerFlags, 1, 1) + question(longest) + record(H1, 1, A1),
           Error(), longest.c_str(), "10.0.1.1"});
}

TEST(DnsRespTest, OnlyTheFirst512BytesAreRead) {
    // the last A record starts inside the limit and ends beyond it
    std::string datagram = header(8, AnswerFlags, 1, 31) + Qh1;
    // The question ends at 31 and each record takes 16 bytes, so the 31st starts at 511, one byte
    // inside the limit, and the datagram is 527 bytes long.
    for (int i = 0; i < 31; ++i)
        datagram += record(H1, 1, A1);
    ASSERT_GT(datagram.size(), 512u);
    Check({"cut to 512", datagram, errDnsRespParse, "h1.bench.test", ""});
    // The same bytes with only the answer count changed: the 31st record is still there but no
    // longer announced, so the cut through it does no harm.
    datagram = header(8, AnswerFlags, 1, 30) + datagram.substr(12);
    // 30 records end at 31 + 480 = 511.
    ASSERT_LE(12 + Qh1.size() + 30 * 16, 512u);
    Check({"30 fit", datagram, Error(), "h1.bench.test", [] {
               std::string all;
               // The expected text is the address 30 times, with a blank before each but the
               // first, as Answers() joins them.
               for (int i = 0; i < 30; ++i)
                   all += i ? " 10.0.1.1" : "10.0.1.1";
               return all;
           }()});
}
