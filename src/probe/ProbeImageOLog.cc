/*
 * Renders the statistics as a log in memory and returns its bytes.
 */
#include "probe/ProbeImageOLog.h"

#include "probe/ProbeStatMgr.h"
#include "xstd/String.h"

#include <memory>
#include <sstream>

std::string ProbeImageOLog::Image(const ProbeStatMgr &mgr, const String &name) {
    auto stream = std::make_unique<std::ostringstream>();
    // Taken before the move, which leaves the pointer null.
    std::ostringstream &buf = *stream;
    ProbeImageOLog log;
    log.stream(name, std::move(stream));
    mgr.store(log);
    log.flush(log.size());
    std::string image = buf.str();
    log.close();
    return image;
}
