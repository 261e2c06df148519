// The typed accessors of every workload record type: a new record, the member
// set, and the member undefined again.
#include "RecordTestUtil.h"

#include "base/PopUnif.h"
#include "wkx/BoolSym.h"
#include "wkx/BwidthSym.h"
#include "wkx/DistrSym.h"
#include "wkx/NumSym.h"
#include "wkx/PopDistrSym.h"
#include "wkx/RateSym.h"
#include "wkx/SizeSym.h"
#include "wkx/StringSym.h"
#include "wkx/TimeSym.h"
#include "wkx/UniqIdSym.h"
#include "wkx/WkxIntSym.h"
#include "xstd/ConstDistr.h"

#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace {

// shared by the distribution members, as configuration distributions are
ConstDistr TheDistr(3);
PopUnif ThePopModel;

template <class Rec> const Rec &as(const WkxRecSym &rec) {
    return dynamic_cast<const Rec &>(rec);
}

// what a bool-returning accessor gave
template <class Value> std::string got(const bool set, const Value &value) {
    if (!set)
        return "unset";
    std::ostringstream os;
    os << std::fixed << std::setprecision(2) << std::boolalpha << value;
    return os.str();
}

std::string text(const String &s) {
    return s ? "\"" + std::string(s.cstr()) + "\"" : "<unset>";
}

std::string text(const Time &t) {
    return std::to_string(t.tv_sec) + "," + std::to_string(t.tv_usec);
}

std::string text(const BigSize &s) {
    return std::to_string(static_cast<long long>(s.byted()));
}

std::string text(const NetAddr &addr) {
    return addrText(addr);
}

std::string text(const RndDistr *d) {
    return d == &TheDistr ? "distr" : (d ? "other distr" : "null");
}

std::string text(const void *rec) {
    return rec ? "record" : "null";
}

std::string text(const Array<NetAddr> &addrs) {
    std::string s = "[";
    for (int i = 0; i < addrs.count(); ++i)
        s += (i ? " " : "") + addrText(addrs[i]);
    return s + "]";
}

template <class Out, class Rec>
std::function<std::string(const WkxRecSym &)> outRead(bool (Rec::*accessor)(Out &) const) {
    return [accessor](const WkxRecSym &rec) {
        Out out{};
        const bool set = (as<Rec>(rec).*accessor)(out);
        return got(set, out);
    };
}

template <class Rec>
std::function<std::string(const WkxRecSym &)> sizeRead(bool (Rec::*accessor)(BigSize &) const) {
    return [accessor](const WkxRecSym &rec) {
        BigSize out;
        const bool set = (as<Rec>(rec).*accessor)(out);
        return set ? text(out) : "unset";
    };
}

template <class Rec>
std::function<std::string(const WkxRecSym &)> addrsRead(bool (Rec::*accessor)(Array<NetAddr> &)
                                                            const) {
    return [accessor](const WkxRecSym &rec) {
        Array<NetAddr> out;
        const bool set = (as<Rec>(rec).*accessor)(out);
        return set ? text(out) : "unset " + text(out);
    };
}

template <class Result, class Rec>
std::function<std::string(const WkxRecSym &)> valueRead(Result (Rec::*accessor)() const) {
    return [accessor](const WkxRecSym &rec) { return text((as<Rec>(rec).*accessor)()); };
}

using Make = std::function<std::unique_ptr<SynSym>()>;

Make boolVal() {
    return [] { return std::make_unique<BoolSym>(true); };
}
Make intVal() {
    return [] { return std::make_unique<WkxIntSym>(42); };
}
Make floatVal() {
    return [] { return std::make_unique<NumSym>(0.25); };
}
Make timeVal() {
    return [] { return std::make_unique<TimeSym>(5, 250000); };
}
Make sizeVal() {
    return [] { return std::make_unique<SizeSym>(BigSize(2048)); };
}
Make rateVal() {
    return [] { return std::make_unique<RateSym>(20, Time(2, 0)); };
}
Make stringVal() {
    return [] { return std::make_unique<StringSym>("text"); };
}
Make distrVal(const char *type) {
    return [type] { return std::make_unique<DistrSym>(type, &TheDistr); };
}
Make addrVal() {
    return [] { return addrSym("10.0.0.1", 80); };
}
Make addrsVal() {
    return [] { return addrArray({"10.0.0.1:80", "10.0.0.2"}); };
}
Make recordVal(const char *type) {
    return [type] { return makeRecord(type); };
}

struct AccessorCase {
    const char *type;
    const char *member; // a dotted key reaches into a default record
    Make value;
    std::function<std::string(const WkxRecSym &)> read;
    std::string asNew;
    std::string set;
    std::string cleared = ""; // after undef(); empty when as new
};

const std::vector<AccessorCase> &accessorCases() {
    static const std::vector<AccessorCase> cases = {
        {"Socket", "nagle", boolVal(), outRead(&SocketSym::nagle), "false", "true", "unset"},
        {"Socket", "linger_tout", timeVal(),
         [](const WkxRecSym &r) {
             Time t;
             return as<SocketSym>(r).lingerTout(t) ? text(t) : "unset";
         },
         "unset", "5,250000"},
        {"Cache", "capacity", sizeVal(), sizeRead(&CacheSym::capacity), "unset", "2048"},
        {"Cache", "icp_port", intVal(), outRead(&CacheSym::icpPort), "unset", "42"},

        {"PopModel", "pop_distr", [] { return std::make_unique<PopDistrSym>("PopDistr", &ThePopModel); },
         [](const WkxRecSym &r) {
             const PopDistr *const d = as<PopModelSym>(r).popDistr();
             return std::string(d == &ThePopModel ? "model" : (d ? "other" : "null"));
         },
         "null", "model"},
        {"PopModel", "hot_set_frac", floatVal(), outRead(&PopModelSym::hotSetFrac), "unset", "0.25"},
        {"PopModel", "hot_set_prob", floatVal(), outRead(&PopModelSym::hotSetProb), "unset", "0.25"},
        {"DnsResolver", "servers", addrsVal(), addrsRead(&DnsResolverSym::servers), "unset []",
         "[10.0.0.1:80 10.0.0.2:-1]"},
        {"DnsResolver", "timeout", timeVal(), valueRead(&DnsResolverSym::timeout), "-1,-1",
         "5,250000"},
        {"AddrMap", "addresses", addrsVal(), addrsRead(&AddrMapSym::addresses), "unset []",
         "[10.0.0.1:80 10.0.0.2:-1]"},
        {"AddrMap", "names", addrsVal(), addrsRead(&AddrMapSym::names), "unset []",
         "[10.0.0.1:80 10.0.0.2:-1]"},

        {"Mime", "type", stringVal(), valueRead(&MimeSym::mimeType), "<unset>", "\"text\""},
        {"ObjLifeCycle", "birthday", distrVal("time_distr"), valueRead(&ObjLifeCycleSym::birthday),
         "null", "distr"},
        {"ObjLifeCycle", "length", distrVal("time_distr"), valueRead(&ObjLifeCycleSym::length),
         "null", "distr"},
        {"ObjLifeCycle", "variance", floatVal(), outRead(&ObjLifeCycleSym::variance), "unset",
         "0.25"},
        {"ObjLifeCycle", "with_lmt", floatVal(), outRead(&ObjLifeCycleSym::withLmt), "unset",
         "0.25"},

        {"Content", "kind", stringVal(), valueRead(&ContentSym::kind), "<unset>", "\"text\""},
        {"Content", "mime", recordVal("Mime"), valueRead(&ContentSym::mime), "record", "record",
         "-"},
        {"Content", "size", distrVal("size_distr"), valueRead(&ContentSym::size), "null", "distr"},
        {"Content", "obj_life_cycle", recordVal("ObjLifeCycle"),
         valueRead(&ContentSym::objLifeCycle), "record", "record", "-"},
        {"Content", "cachable", floatVal(), outRead(&ContentSym::cachable), "unset", "0.25"},
        {"Content", "may_contain",
         [] {
             auto array = std::make_unique<WkxArraySym>();
             array->add(ContentSym(), -1);
             return array;
         },
         [](const WkxRecSym &r) { return got(true, as<ContentSym>(r).hasMayContain()); }, "false",
         "true"},
        {"Content", "embedded_obj_cnt", distrVal("int_distr"), valueRead(&ContentSym::embedObjCnt),
         "null", "distr"},
        {"Content", "choice_space", intVal(), outRead(&ContentSym::choiceSpace), "unset", "42"},
        {"Content", "content_db", stringVal(), valueRead(&ContentSym::contentDb), "<unset>",
         "\"text\""},
        {"Content", "inject_db", stringVal(), valueRead(&ContentSym::injectDb), "<unset>",
         "\"text\""},
        {"Content", "infect_prob", floatVal(), outRead(&ContentSym::infectProb), "unset", "0.25"},
        {"Content", "inject_gap", distrVal("size_distr"), valueRead(&ContentSym::injectGap), "null",
         "distr"},

        {"Goal", "duration", timeVal(), valueRead(&GoalSym::duration), "-1,-1", "5,250000"},
        {"Goal", "xactions", intVal(), outRead(&GoalSym::xactions), "unset", "42"},
        {"Goal", "fill_size", sizeVal(), sizeRead(&GoalSym::fillSize), "unset", "2048"},
        {"Rptmstat", "sample_dur", timeVal(), valueRead(&RptmstatSym::sampleDur), "-1,-1",
         "5,250000"},
        {"Rptmstat", "load_delta", floatVal(), outRead(&RptmstatSym::loadDelta), "unset", "0.25"},
        {"Rptmstat", "rptm_min", timeVal(), valueRead(&RptmstatSym::rptmMin), "-1,-1", "5,250000"},
        {"Rptmstat", "rptm_max", timeVal(), valueRead(&RptmstatSym::rptmMax), "-1,-1", "5,250000"},
        {"StatsSample", "name", stringVal(), valueRead(&StatsSampleSym::name), "<unset>",
         "\"text\""},
        {"StatsSample", "start", timeVal(), valueRead(&StatsSampleSym::start), "-1,-1", "5,250000"},
        {"StatsSample", "capacity", intVal(), outRead(&StatsSampleSym::capacity), "unset", "42"},

        {"Phase", "name", stringVal(), valueRead(&PhaseSym::name), "<unset>", "\"text\""},
        {"Phase", "goal", recordVal("Goal"), valueRead(&PhaseSym::goal), "record", "record", "-"},
        {"Phase", "rptmstat.load_delta", floatVal(), valueRead(&PhaseSym::rptmstat), "null",
         "record"},
        {"Phase", "recur_factor_beg", floatVal(), outRead(&PhaseSym::recurFactorBeg), "unset",
         "0.25"},
        {"Phase", "recur_factor_end", floatVal(), outRead(&PhaseSym::recurFactorEnd), "unset",
         "0.25"},
        {"Phase", "load_factor_beg", floatVal(), outRead(&PhaseSym::loadFactorBeg), "unset",
         "0.25"},
        {"Phase", "load_factor_end", floatVal(), outRead(&PhaseSym::loadFactorEnd), "unset",
         "0.25"},
        {"Phase", "special_msg_factor_beg", floatVal(), outRead(&PhaseSym::specialMsgFactorBeg),
         "unset", "0.25"},
        {"Phase", "special_msg_factor_end", floatVal(), outRead(&PhaseSym::specialMsgFactorEnd),
         "unset", "0.25"},
        {"Phase", "log_stats", boolVal(), outRead(&PhaseSym::logStats), "unset", "true"},
        {"Phase", "wait_wss_freeze", boolVal(), outRead(&PhaseSym::waitWssFreeze), "unset",
         "true"},

        {"HostsBased", "addresses", addrsVal(),
         [](const WkxRecSym &r) {
             const auto &rec = as<HostsBasedSym>(r);
             Array<WkxNetAddrSym *> syms;
             const bool set = rec.addresses(syms);
             const WkxNetAddrSym *const last = rec.host(rec.hostCount() - 1);
             return std::to_string(rec.hostCount()) + " " + got(set, syms.count()) + " " +
                    (last ? addrText(last->val()) : "null");
         },
         "0 unset null", "2 2 10.0.0.2:-1"},
        {"Agent", "kind", stringVal(), valueRead(&AgentSym::kind), "<unset>", "\"text\""},
        {"Agent", "world", [] { return std::make_unique<UniqIdSym>(UniqId(1, 2, 3)); },
         [](const WkxRecSym &r) {
             const UniqId id = as<AgentSym>(r).world();
             return std::to_string(id.secs()) + "." + std::to_string(id.mix()) + "." +
                    std::to_string(id.counter());
         },
         "0.0.0", "1.2.3"},
        {"Agent", "socket", recordVal("Socket"), valueRead(&AgentSym::socket), "record", "record",
         "-"},
        {"Agent", "xact_think", distrVal("time_distr"), valueRead(&AgentSym::xactThink), "null",
         "distr"},
        {"Agent", "pconn_use_lmt", distrVal("int_distr"), valueRead(&AgentSym::pconnUseLmt), "null",
         "distr"},
        {"Agent", "idle_pconn_tout", timeVal(), valueRead(&AgentSym::idlePconnTout), "-1,-1",
         "5,250000"},
        {"Agent", "pop_model.hot_set_prob", floatVal(), valueRead(&AgentSym::popModel), "null",
         "record"},

        {"Robot", "origins", addrsVal(), addrsRead(&RobotSym::origins), "unset []",
         "[10.0.0.1:80 10.0.0.2:-1]"},
        {"Robot", "launch_win", timeVal(), valueRead(&RobotSym::launchWin), "-1,-1", "5,250000"},
        {"Robot", "req_rate", rateVal(), outRead(&RobotSym::reqRate), "unset", "10.00"},
        {"Robot", "public_interest", floatVal(), outRead(&RobotSym::publicInterest), "unset",
         "0.25"},
        {"Robot", "recurrence", floatVal(), outRead(&RobotSym::recurrence), "unset", "0.25"},
        {"Robot", "embed_recur", floatVal(), outRead(&RobotSym::embedRecur), "unset", "0.25"},
        {"Robot", "private_cache_cap", intVal(), outRead(&RobotSym::privCacheCap), "unset", "42"},
        {"Robot", "unique_urls", boolVal(), outRead(&RobotSym::uniqueUrls), "unset", "true"},
        {"Robot", "open_conn_lmt", intVal(), outRead(&RobotSym::openConnLimit), "unset", "42"},
        {"Robot", "wait_xact_lmt", intVal(), outRead(&RobotSym::waitXactLimit), "unset", "42"},
        {"Robot", "minimize_new_conn", floatVal(), outRead(&RobotSym::minimizeNewConn), "unset",
         "0.25"},
        {"Robot", "icp_port", intVal(), outRead(&RobotSym::icpPort), "unset", "42"},
        {"Robot", "peer_http", addrVal(), valueRead(&RobotSym::peerHttp), "<unset>:-1",
         "10.0.0.1:80"},
        {"Robot", "peer_icp", addrVal(), valueRead(&RobotSym::peerIcp), "<unset>:-1",
         "10.0.0.1:80"},
        {"Robot", "dns_resolver", recordVal("DnsResolver"), valueRead(&RobotSym::dnsResolver),
         "record", "record", "null"},
        {"Server", "accept_lmt", intVal(), outRead(&ServerSym::acceptLmt), "unset", "42"},
        {"Proxy", "client", recordVal("Robot"), valueRead(&ProxySym::client), "null", "record"},
        {"Proxy", "server", recordVal("Server"), valueRead(&ProxySym::server), "null", "record"},
        {"Proxy", "cache", recordVal("Cache"), valueRead(&ProxySym::cache), "record", "record",
         "-"},

        {"Bench", "peak_req_rate", rateVal(), outRead(&BenchSym::peakReqRate), "unset", "10.00"},
        {"Bench", "client_side", recordVal("BenchSide"), valueRead(&BenchSym::clientSide), "record",
         "record", "null"},
        {"Bench", "server_side", recordVal("BenchSide"), valueRead(&BenchSym::serverSide), "record",
         "record", "null"},
        {"Bench", "proxy_side", recordVal("BenchSide"), valueRead(&BenchSym::proxySide), "record",
         "record", "null"},
        {"BenchSide", "hosts", addrsVal(),
         [](const WkxRecSym &r) {
             const auto &side = as<BenchSideSym>(r);
             Array<NetAddr> addrs;
             const bool set = side.hostAddrs(addrs);
             return text(side.hosts()) + " " + (set ? text(addrs) : "unset");
         },
         "null unset", "record [10.0.0.1:80 10.0.0.2:-1]"},
        {"BenchSide", "max_host_load", rateVal(), outRead(&BenchSideSym::maxHostLoad), "unset",
         "10.00"},
        {"BenchSide", "max_agent_load", rateVal(), outRead(&BenchSideSym::maxAgentLoad), "unset",
         "10.00"},
        {"BenchSide", "addr_mask", addrVal(),
         [](const WkxRecSym &r) {
             const auto &side = as<BenchSideSym>(r);
             return text(side.addrMask()) + " " + text(side.addrMaskSym());
         },
         "<unset>:-1 null", "10.0.0.1:80 record"},

        {"NetPipe", "kind", stringVal(), valueRead(&NetPipeSym::kind), "<unset>", "\"text\""},
        {"NetPipe", "packet_delay", distrVal("time_distr"), valueRead(&NetPipeSym::packetDelay),
         "null", "distr"},
        {"NetPipe", "packet_loss", floatVal(), outRead(&NetPipeSym::packetLoss), "unset", "0.25"},
        {"NetPipe", "queue_packet_size", intVal(), outRead(&NetPipeSym::queuePacketSize), "unset",
         "42"},
        {"NetPipe", "queue_byte_size", sizeVal(), outRead(&NetPipeSym::queueByteSize), "unset",
         "2048"},
        {"NetPipe", "bandwidth", [] { return std::make_unique<BwidthSym>(1000.0); },
         outRead(&NetPipeSym::bandwidth), "unset", "8000"},
    };
    return cases;
}

TEST(RecordAccessorsTest, AccessorsReadNewSetAndUndefinedMembers) {
    for (const AccessorCase &c : accessorCases()) {
        SCOPED_TRACE(std::string(c.type) + "." + c.member);
        const std::unique_ptr<WkxRecSym> rec = makeRecord(c.type);
        ASSERT_TRUE(rec);
        EXPECT_EQ(c.asNew, c.read(*rec));

        setMember(*rec, c.member, c.value());
        EXPECT_EQ(c.set, c.read(*rec));

        // "-": undefining the member is a configuration error (tested apart)
        if (c.cleared == "-")
            continue;
        setMember(*rec, c.member, nullptr);
        EXPECT_EQ(c.cleared.empty() ? c.asNew : c.cleared, c.read(*rec));
    }
}

} // namespace
