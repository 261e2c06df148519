#include "wkx/WkxBuiltins.h"

#include "base/PopUnif.h"
#include "base/PopZipf.h"
#include "base/UniqId.h"
#include "wkx/AddrSchemeSym.h"
#include "wkx/BenchSym.h"
#include "wkx/DistrSym.h"
#include "wkx/NumSym.h"
#include "wkx/PopDistrSym.h"
#include "wkx/SizeSym.h"
#include "wkx/StringSym.h"
#include "wkx/TimeSym.h"
#include "wkx/TokenSym.h"
#include "wkx/UndefOpExprSym.h"
#include "wkx/UniqIdSym.h"
#include "wkx/WkxIntSym.h"
#include "wkx/WkxListSym.h"
#include "wkx/WkxNetAddrArraySym.h"
#include "wkx/WkxSemx.h"
#include "wkx/semxHelpers.h"
#include "xstd/Assert.h"
#include "xstd/LoadTblDistr.h"
#include "xstd/RndDistr.h"
#include "xstd/TblDistr.h"
#include "xstd/cfgMessage.h"

#include <ostream>
#include <utility>

using SymPtr = WkxBuiltins::SymPtr;

namespace {

// identifiers that uniqId() promised and substUniques() has not made yet
Array<std::shared_ptr<UniqId>> ThePendingIds;

// Distributions and popularity models are shared by every copy of their
// symbols and must stay valid for the whole run: they are kept here.
template <class T> T *keep(std::unique_ptr<T> obj) {
    // The list is static inside a template, so each T has its own; callers that hold a derived
    // pointer name the base, as in keep<RndDistr>, because deduction would not convert it.
    static Array<std::unique_ptr<T>> kept;
    T *const raw = obj.get();
    kept.append(std::move(obj));
    return raw;
}

void flatten(const WkxListSym &list, void (*keepEntry)(const SynSym &)) {
    for (int i = 0; i < list.count(); ++i) {
        const SynSym *const entry = list.item(i);
        Assert(entry);
        if (entry->isA("List"))
            flatten(symAs<WkxListSym>(*entry, "List"), keepEntry);
        else
            keepEntry(*entry);
    }
}

void scheduleEntry(const SynSym &entry) {
    // clone() yields null when the entry does not convert, so the types are tried in turn, and the
    // converted copy, not the entry, is stored.
    if (SymPtr phase = entry.clone("Phase")) {
        WkxSemx::ThePhases.append(std::move(phase));
        return;
    }
    if (SymPtr sample = entry.clone("StatsSample")) {
        WkxSemx::TheStatsSamples.append(std::move(sample));
        return;
    }
    cfgMessage(entry.loc()) << "entry of type `" << entry.type() << "' cannot be scheduled";
    cfgExit();
}

[[noreturn]] void badParams(const TokenSym &call, const char *what) {
    cfgMessage(call.loc()) << "bad parameters for `" << call.spelling() << "' " << what;
    cfgExit();
}

} // namespace

void WkxBuiltins::substUniques() {
    // Assigns through the pointer instead of replacing it, so the symbols already given out, and
    // their copies, see the new value. Emptying the list afterwards keeps a second call from
    // changing identifiers that have been made.
    for (int i = 0; i < ThePendingIds.count(); ++i)
        *ThePendingIds[i] = UniqId::Create();
    forgetUniques();
}

// Drops the list's hold on the placeholders; symbols that share one keep it, but a later
// substUniques() no longer fills it in.
void WkxBuiltins::forgetUniques() {
    ThePendingIds = Array<std::shared_ptr<UniqId>>();
}

// ------------------------------------------------------------- functions

SymPtr WkxBuiltins::callFunction(const TokenSym &call, const WkxListSym &args) {
    const String &name = call.spelling();

    if (name == "int") {
        checkArgCount(call, 1, args);
        return intFunc(call, args);
    }
    if (name == "float") {
        checkArgCount(call, 1, args);
        return toFloat(*args.item(0));
    }
    if (name == "undef") {
        checkArgCount(call, 0, args);
        return std::make_unique<UndefOpExprSym>();
    }
    if (name == "count") {
        checkArgCount(call, 1, args);
        checkArgType(call, 0, args, "List");
        SymPtr holder;
        return std::make_unique<WkxIntSym>(
            semxConverted<WkxListSym>(*args.item(0), "List", holder).count());
    }
    if (name == "max")
        return minMax(call, args, +1);
    if (name == "min")
        return minMax(call, args, -1);
    if (name == "uniqId") {
        checkArgCount(call, 0, args);
        // made by substUniques(), once the identifier space is fixed
        auto pending = std::make_shared<UniqId>();
        ThePendingIds.append(pending);
        return std::make_unique<UniqIdSym>(std::shared_ptr<const UniqId>(pending));
    }
    if (name == "robotAddrs" || name == "serverAddrs" || name == "proxyAddrs")
        return agentAddrsFunc(call, args);
    if (name == "clientHostCount") {
        checkArgCount(call, 1, args);
        checkArgType(call, 0, args, "Bench");
        SymPtr holder = WkxSemx::cast(*args.item(0), "Bench");
        int count = 0;
        const String error = symAs<BenchSym>(*holder, "Bench").clientHostCount(count);
        if (error.len() > 0) {
            cfgMessage(call.loc()) << "clientHostCount() failed: " << error;
            cfgExit();
        }
        return std::make_unique<WkxIntSym>(count);
    }
    if (SymPtr distr = distrCall(call, args))
        return distr;
    if (SymPtr model = popModelCall(call, args))
        return model;

    // arguments are read as numbers before the name is known to be wrong
    Array<double> nums;
    numArgs(name, args, nums);
    cfgMessage(call.loc()) << "unknown function, distribution, or popularity model `" << name
                           << "'";
    cfgExit();
}

SymPtr WkxBuiltins::intFunc(const TokenSym &, const WkxListSym &args) {
    const SynSym &arg = *args.item(0);
    if (arg.isA("float"))
        return WkxIntSym::checkedNew("conversion to int", symAs<NumSym>(arg, "float").value(),
                                     arg.loc());
    return WkxSemx::cast(arg, "int");
}

SymPtr WkxBuiltins::toFloat(const SynSym &sym) {
    return WkxSemx::cast(sym, "float");
}

SymPtr WkxBuiltins::minMax(const TokenSym &call, const WkxListSym &args, const int sign) {
    if (args.count() == 0)
        semxFail(call.loc(), "max() and min() functions need at least one argument");
    if (args.count() == 1 && args.item(0)->isA("List"))
        return minMax(call, symAs<WkxListSym>(*args.item(0), "List"), sign);

    Array<double> nums;
    numArgs(call.spelling(), args, nums);
    int winner = 0;
    for (int i = 1; i < nums.count(); ++i) {
        if (sign * nums[winner] < sign * nums[i])
            winner = i;
    }
    const SynSym &best = *args.item(winner);
    return WkxSemx::cast(best, best.type());
}

SymPtr WkxBuiltins::agentAddrsFunc(const TokenSym &call, const WkxListSym &args) {
    checkArgCount(call, 2, args);
    checkArgType(call, 0, args, "AddrScheme");
    checkArgType(call, 1, args, "Bench");
    SymPtr schemeHolder = WkxSemx::cast(*args.item(0), "AddrScheme");
    SymPtr benchHolder = WkxSemx::cast(*args.item(1), "Bench");
    auto &scheme = symAs<AddrSchemeSym>(*schemeHolder, "AddrScheme");
    auto &bench = symAs<BenchSym>(*benchHolder, "Bench");

    const String &name = call.spelling();
    AddrSchemeSym::Addrs addrs;
    String error;
    if (name == "robotAddrs")
        error = scheme.robotAddrs(bench, addrs);
    else if (name == "serverAddrs")
        error = scheme.serverAddrs(bench, addrs);
    else
        error = scheme.proxyAddrs(bench, addrs);
    if (!addrs) {
        cfgMessage(call.loc()) << name << "() call failed: " << error;
        cfgExit();
    }
    return addrs;
}

SymPtr WkxBuiltins::distrCall(const TokenSym &call, const WkxListSym &args) {
    const String &name = call.spelling();
    if (name == "table") {
        checkArgCount(call, 2, args);
        checkArgType(call, 0, args, "string");
        checkArgType(call, 1, args, "string");
        SymPtr fileHolder;
        SymPtr typeHolder;
        const String fileName =
            semxConverted<StringSym>(*args.item(0), "string", fileHolder).value();
        const String valueType =
            semxConverted<StringSym>(*args.item(1), "string", typeHolder).value();
        std::unique_ptr<TblDistr> table = LoadTblDistr(fileName, valueType);
        if (!table) {
            cfgMessage(call.loc()) << "failed to load the table with `" << valueType
                                   << "' distribution from `" << fileName << "'";
            cfgExit();
        }
        return std::make_unique<DistrSym>(valueType + "_distr", keep<RndDistr>(std::move(table)));
    }

    const int argCount = RndDistr::ParamCount(name);
    // A negative count marks a name that is not a distribution and lets callFunction() try the
    // popularity models.
    if (argCount < 0)
        return nullptr;
    // the count first, so that no argument is read that is not there
    checkArgCount(call, argCount, args);
    Array<double> nums;
    numArgs(name, args, nums);
    // numArgs() also takes fractions, times and sizes, so distributions with integer parameters
    // need this second pass; ints itself is not used further.
    if (RndDistr::IntegerParams(name)) {
        // refuses arguments that are not integers; nums hold their values then
        Array<int> ints;
        intArgs(name, args, ints);
    }
    std::unique_ptr<RndDistr> distr = RndDistr::Make(name, nums);
    if (!distr)
        badParams(call, "distribution");
    // The value type follows the first argument: int arguments give int_distr, and for mixed
    // arguments the later ones do not matter.
    const String type = args.item(0)->type() + "_distr";
    return std::make_unique<DistrSym>(type, keep(std::move(distr)));
}

SymPtr WkxBuiltins::popModelCall(const TokenSym &call, const WkxListSym &args) {
    const String &name = call.spelling();
    if (name == "popUnif") {
        checkArgCount(call, 0, args);
        return std::make_unique<PopDistrSym>("PopDistr",
                                             keep<PopDistr>(std::make_unique<PopUnif>()));
    }
    if (name == "popZipf") {
        checkArgCount(call, 1, args);
        Array<double> nums;
        numArgs(name, args, nums);
        // Tested before construction, so PopZipf is built here only with a value that ValidAlpha()
        // accepts.
        if (!PopZipf::ValidAlpha(nums[0]))
            badParams(call, "popularity model");
        return std::make_unique<PopDistrSym>("PopDistr",
                                             keep<PopDistr>(std::make_unique<PopZipf>(nums[0])));
    }
    return nullptr;
}

// Does not return on a mismatch, so callers can index args up to n - 1 without further tests.
void WkxBuiltins::checkArgCount(const TokenSym &call, const int n, const WkxListSym &args) {
    if (args.count() == n)
        return;
    cfgMessage(call.loc()) << "`" << call.spelling() << "' expected " << n << " arguments, got "
                           << args.count();
    cfgExit();
}

void WkxBuiltins::checkArgType(const TokenSym &call, const int i, const WkxListSym &args,
                               const String &type) {
    Assert(0 <= i && i < args.count());
    const SynSym *const arg = args.item(i);
    Assert(arg);
    // Only asks whether the cast is possible; the caller still has to do it. The message counts
    // arguments from 1.
    if (arg->canCast(type))
        return;
    cfgMessage(call.loc()) << "bad argument " << (i + 1) << " for `" << call.spelling()
                           << "'; type `" << type << "' expected, got `" << arg->type() << "'";
    cfgExit();
}

void WkxBuiltins::numArgs(const String &name, const WkxListSym &args, Array<double> &nums) {
    Assert(nums.empty());
    for (int i = 0; i < args.count(); ++i) {
        const SynSym *const arg = args.item(i);
        Assert(arg);
        if (const SymPtr f = arg->clone("float")) {
            nums.append(symAs<NumSym>(*f, "float").value());
        } else if (const SymPtr t = arg->clone("time")) {
            const Time &time = symAs<TimeSym>(*t, "time").value();
            nums.append(time.tv_sec + time.tv_usec * 0.000001);
        } else if (const SymPtr s = arg->clone("size")) {
            nums.append(symAs<SizeSym>(*s, "size").value().byted());
        } else {
            cfgMessage(arg->loc()) << "invalid type `" << arg->type() << "' for argument #"
                                   << (i + 1) << " in `" << name << "'";
            cfgExit();
        }
    }
}

void WkxBuiltins::intArgs(const String &name, const WkxListSym &args, Array<int> &ints) {
    Assert(ints.empty());
    for (int i = 0; i < args.count(); ++i) {
        const SynSym *const arg = args.item(i);
        Assert(arg);
        const SymPtr n = arg->clone("int");
        if (!n) {
            cfgMessage(arg->loc()) << "invalid type `" << arg->type() << "' for argument #"
                                   << (i + 1) << " in `" << name << "'; integer expected";
            cfgExit();
        }
        ints.append(symAs<WkxIntSym>(*n, "int").value());
    }
}

// ------------------------------------------------------------ procedures

void WkxBuiltins::callProcedure(const TokenSym &call, const WkxListSym &args) {
    const String &name = call.spelling();

    if (name == "use") {
        use(call, args);
    } else if (name == "schedule") {
        schedule(args);
    } else if (name == "working_set_length") {
        checkArgCount(call, 1, args);
        checkArgType(call, 0, args, "time");
        // The working-set settings are plain assignments, so a later call replaces an earlier one,
        // whereas schedule() appends.
        WkxSemx::TheWorkingSetLength = semxTime(*args.item(0));
    } else if (name == "working_set_cap") {
        checkArgCount(call, 1, args);
        checkArgType(call, 0, args, "int");
        SymPtr holder;
        WkxSemx::TheWorkingSetCap = semxConverted<WkxIntSym>(*args.item(0), "int", holder).value();
    } else if (name == "note_substitutes") {
        noteSubstitutes(args);
    } else {
        cfgMessage(call.loc()) << "unknown procedure call `" << name << "'";
        cfgExit();
    }
}

void WkxBuiltins::use(const TokenSym &call, const WkxListSym &args) {
    for (int i = 0; i < args.count(); ++i) {
        const SynSym *const entry = args.item(i);
        Assert(entry);
        if (entry->isA("List")) {
            use(call, symAs<WkxListSym>(*entry, "List"));
        } else if (SymPtr agent = entry->clone("Agent")) {
            WkxSemx::TheAgents.append(std::move(agent));
        } else if (SymPtr pipe = entry->clone("NetPipe")) {
            WkxSemx::TheNetPipes.append(std::move(pipe));
        } else if (SymPtr map = entry->clone("AddrMap")) {
            WkxSemx::TheAddrMaps.append(std::move(map));
        } else if (SymPtr bench = entry->clone("Bench")) {
            if (WkxSemx::TheBench) {
                cfgMessage(call.loc()) << "warning: new bench selected with use()" << std::endl;
                cfgMessage(bench->loc())
                    << "possible location of the new bench declaration" << std::endl;
                cfgMessage(WkxSemx::TheBench->loc())
                    << "possible location of the old bench declaration" << std::endl;
            }
            WkxSemx::TheBench = std::move(bench);
        } else {
            cfgMessage(entry->loc())
                << "entry of type `" << entry->type() << "' in `use()' argument list";
            cfgExit();
        }
    }
}

void WkxBuiltins::schedule(const WkxListSym &args) {
    // args is itself a list, so schedule(a, [b, c]) handles a, b and c alike.
    flatten(args, &scheduleEntry);
}

void WkxBuiltins::noteSubstitutes(const WkxListSym &args) {
    for (int i = 0; i < args.count(); ++i) {
        const SynSym *const entry = args.item(i);
        Assert(entry);
        // Each argument becomes one group and lists are not opened here: two address arrays give
        // two groups.
        SymPtr group = entry->clone("addr[]");
        if (!group) {
            cfgMessage(entry->loc())
                << "entry of type `" << entry->type() << "' in `note_substitutes()' argument list";
            cfgExit();
        }
        WkxSemx::TheSubstGroups.append(std::move(group));
    }
}
