/*
 * Defines the probe's options with their defaults and checks what was given. Two bare arguments
 * are a short form of the clients and servers lists, and parseAnonym() passes them to those
 * options' own parsers.
 */
#include "probe/ProbeOpts.h"

#include "xstd/Global.h"
#include "xstd/SelectScanner.h"

#include <iostream>
#include <memory>

namespace {

// Must stay above the two references below: objects in one file are initialised in the order of
// their definitions.
Global<ProbeOpts> TheProbeOptsStore;

} // namespace

ProbeOpts &TheProbeOpts = TheProbeOptsStore.place();
GlobalLife &TheProbeOptsLife = TheProbeOptsStore;

ProbeOpts::ProbeOpts()
    : help(this, "help", "list of options"),
      duration(this, "duration <time>", "test duration", Time(60, 0)),
      contactTout(this, "contact_tout <time>", "agent contact attempt timeout", Time(1, 0)),
      statsExchangeTout(this, "stats_exchange_tout <time>",
                        "time to exchange stats with remote agents", Time(60, 0)),
      clients(this, "clients <list>", "ip(s) or ip range(s) of client agents"),
      servers(this, "servers <list>", "ip(s) or ip range(s) of server agents"),
      console(this, "console <file>", "redirect console output", "-"),
      fileScan(this, "file_scan <poll|select>", "system call to use for scanning ready fds",
               std::make_unique<SelectScanner>()) {}

std::ostream &ProbeOpts::printAnonym(std::ostream &os) const {
    return os << "[clt_hosts srv_hosts:port]";
}

bool ProbeOpts::parseAnonym(const Array<String *> &args) {
    // No bare arguments is fine, but one or three are refused.
    if (args.count() == 0)
        return true;
    if (args.count() != 2) {
        std::cerr << "malformed anonymous options, use --help" << std::endl;
        return false;
    }
    // When the clients list fails to parse, the servers list is not tried.
    return clients.parse("clients", *args[0]) && servers.parse("servers", *args[1]);
}

bool ProbeOpts::validate() const {
    // Only servers are required; an empty clients list passes.
    if (!servers.count()) {
        std::cerr << "no server addresses specified" << std::endl;
        return false;
    }
    return true;
}
