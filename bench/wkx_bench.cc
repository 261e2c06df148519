// wkx_bench: parses a generated configuration of realistic size; prints time and peak memory.
// usage: wkx_bench [scale] (scale multiplies the numbers of groups, robots and phases;
// without one, scales 1 and 4 run side by side and their ratios show the growth)
#include "wkx/WkxCtx.h"
#include "wkx/WkxParser.h"
#include "wkx/WkxPp.h"
#include "wkx/WkxSemx.h"
#include "xstd/LoadTblDistr.h"
#include "xstd/String.h"
#include "xstd/TblDistr.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Generates a configuration from a Shape, then times its parse and its printing and reads the peak
// memory of the process. With a scale argument, measure() runs once in the calling process.
// Without one, scales 1 and 4 run in forked children that send their Figures back through a pipe;
// the parent prints the ratios and then times a table load itself. The parse leaves its results in
// globals such as TheRootCtx and WkxSemx::TheAgents, and a process's peak memory never falls, so
// two scales are not measured in one process.
struct Shape {
    int contents;     // content kinds
    int serverGroups; // each a range of 250 server addresses
    int robotGroups;  // each a range of 250 robot addresses
    int splitRobots;  // robots sharing one range by a group assignment
    int clones;       // copies of one robot made with **
    int phases;
};

// A bench on loopback addresses in the shape of a large test.
std::string generate(const Shape &shape) {
    // Names are written before their use: the contents before allContents, S before its copies,
    // and S0 before R takes its addresses. The shape therefore needs at least one server group.
    std::ostringstream os;
    for (int c = 0; c < shape.contents; ++c) {
        os << "Content cnt" << c << " = {\n"
           << "    kind = \"kind" << c << "\";\n"
           << "    mime = { type = \"type/" << c
           << "\"; extensions = [\".a\": 30%, \".b\", \".c\"]; };\n"
           << "    size = exp(" << (c + 1) << "KB);\n"
           << "    obj_life_cycle = { length = logn(7day, 1day); variance = 33%;\n"
           << "                       with_lmt = 100%; expires = [nmt + const(0sec)]; };\n"
           << "    cachable = " << (50 + c) << "%;\n"
           << "};\n";
    }
    os << "Content[] allContents = [";
    for (int c = 0; c < shape.contents; ++c)
        os << (c ? ", " : "") << "cnt" << c;
    os << "];\n";

    os << "Server S = { kind = \"origin\"; contents = allContents;\n"
       << "             xact_think = norm(20ms, 5ms); };\n";
    for (int s = 0; s < shape.serverGroups; ++s) {
        os << "Server S" << s << " = S;\n"
           << "S" << s << ".addresses = '127.2." << (s % 250) << ".1-250:" << (8080 + s / 250)
           << "';\n";
    }

    os << "Robot R = {\n"
       << "    kind = \"robot\";\n"
       << "    req_rate = 0.4/sec;\n"
       << "    recurrence = 55%;\n"
       << "    pop_model = { pop_distr = popZipf(0.6); hot_set_frac = 1%; hot_set_prob = 10%; };\n"
       << "};\n"
       << "R.origins = S0.addresses;\n";
    // The modulo keeps the server name valid when there are more robot groups than server groups;
    // with the equal counts that measure() sets, R7 simply gets the addresses of S7.
    for (int r = 0; r < shape.robotGroups; ++r) {
        os << "Robot R" << r << " = R;\n"
           << "R" << r << ".addresses = '127.1." << (r % 250) << ".1-250';\n"
           << "R" << r << ".origins = S" << (r % shape.serverGroups) << ".addresses;\n";
    }
    for (int r = 0; r < shape.splitRobots; ++r)
        os << "Robot P" << r << " = R;\n";
    // One assignment spreads a range over a list of robots: 20 of them share 127.3.0-19.1-250,
    // which is 5000 addresses, or 250 for each as measure() counts them.
    os << "[";
    for (int r = 0; r < shape.splitRobots; ++r)
        os << (r ? ", " : "") << "P" << r << ".addresses";
    os << "] = '127.3.0-" << (shape.splitRobots - 1) << ".1-250';\n";
    os << "Robot[] clones = R ** " << shape.clones << ";\n";

    // End load factors climb from 0.1 to 1 over ten phases and start again at 0.1. Each phase but
    // the first begins at the end factor of the one before, so the phases form a chain of
    // references.
    for (int p = 0; p < shape.phases; ++p) {
        os << "Phase ph" << p << " = { name = \"phase" << p << "\"; goal.duration = " << (p + 1)
           << "min;\n"
           << "    load_factor_end = " << (p % 10 + 1) * 0.1 << "; log_stats = true; };\n";
        if (p > 0)
            os << "ph" << p << ".load_factor_beg = ph" << (p - 1) << ".load_factor_end;\n";
    }

    os << "schedule(";
    for (int p = 0; p < shape.phases; ++p)
        os << (p ? ", " : "") << "ph" << p;
    os << ");\n";
    // clones comes first without a comma, so the loops below can put one before each name.
    os << "use(clones";
    for (int s = 0; s < shape.serverGroups; ++s)
        os << ", S" << s;
    for (int r = 0; r < shape.robotGroups; ++r)
        os << ", R" << r;
    for (int r = 0; r < shape.splitRobots; ++r)
        os << ", P" << r;
    os << ");\n";
    return os.str();
}

struct Figures {
    double parseSecs = 0;
    double printSecs = 0;
    double peakMb = 0;
};

double secondsSince(const std::chrono::steady_clock::time_point &start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Parses and prints one configuration of the scale; gives false on a failure.
bool measure(const int scale, Figures &figures) {
    // The values go by position, in the order of Shape's fields. Scale 4 gives 32 contents, 160
    // server groups, 160 robot groups, 80 split robots, 800 clones and 192 phases.
    const Shape shape{8 * scale, 40 * scale, 40 * scale, 20 * scale, 200 * scale, 48 * scale};

    // A writable array, because mkstemp replaces the X's in place; the result is the path used
    // from here on.
    char name[] = "/tmp/wkx_bench.XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) {
        std::perror("mkstemp");
        return false;
    }
    close(fd);
    const std::string text = generate(shape);
    // The temporary stream closes at the end of this statement, so the whole text is in the file
    // before WkxPp gets its name.
    std::ofstream(name) << text;

    std::cout << "scale " << scale << ": " << text.size() << " bytes; " << shape.contents
              << " content kinds, " << shape.serverGroups * 250 << " server addresses, "
              << (shape.robotGroups + shape.splitRobots) * 250 << " robot addresses in "
              << shape.robotGroups + shape.splitRobots << " robots, " << shape.clones
              << " cloned robots, " << shape.phases << " phases" << std::endl;

    const auto parseStart = std::chrono::steady_clock::now();
    WkxPp pp(name);
    {
        WkxParser parser(pp, WkxSemx::TheSemantics);
        parser.parse();
        figures.parseSecs = secondsSince(parseStart);

        // Printing goes to memory, so the speed of a terminal or disk stays out of the time.
        const auto printStart = std::chrono::steady_clock::now();
        std::ostringstream printed;
        printed << std::fixed << std::setprecision(2);
        TheRootCtx->print(printed, "");
        figures.printSecs = secondsSince(printStart);

        std::cout << "  parse: " << figures.parseSecs << " sec" << std::endl;
        std::cout << "  print: " << figures.printSecs << " sec (" << printed.str().size()
                  << " bytes)" << std::endl;
        std::cout << "  kept: " << WkxSemx::TheAgents.count() << " agents, "
                  << WkxSemx::ThePhases.count() << " phases" << std::endl;
    }
    std::remove(name);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes: 204800 becomes 200 MB. The peak is that of the whole
    // process, so the generated text and the printed copy are part of it.
    figures.peakMb = usage.ru_maxrss / 1024.0;
    std::cout << "  peak memory: " << figures.peakMb << " MB" << std::endl;
    return true;
}

// The language's table() loads distributions of up to TheIdxLmt bins.
bool measureTableLoad() {
    char name[] = "/tmp/wkx_bench_tbl.XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) {
        std::perror("mkstemp");
        return false;
    }
    close(fd);
    {
        // The block closes the table, and so flushes it, before the load starts.
        std::ofstream table(name);
        table << "size_distr bins = {\n";
        for (int i = 0; i < TblDistr::TheIdxLmt; ++i)
            table << i << " 1\n";
        table << "}\n";
    }
    // With failbit set, output to cerr is dropped until clear() below. That includes any message
    // about a failed load, which then shows only as a null result.
    std::cerr.setstate(std::ios::failbit); // the loader's progress lines
    const auto start = std::chrono::steady_clock::now();
    const std::unique_ptr<TblDistr> distr = LoadTblDistr(name, "size");
    const double secs = secondsSince(start);
    std::cerr.clear();
    std::remove(name);
    if (!distr)
        return false;
    std::cout << std::setprecision(3) << "table distribution of " << distr->binCount()
              << " bins: load " << secs << " sec" << std::endl;
    return true;
}

// Each scale runs in its own process, so that each peak is its own.
bool measureApart(const int scale, Figures &figures) {
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::cout.flush();
    int channel[2];
    if (pipe(channel) != 0) {
        std::perror("pipe");
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return false;
    }
    if (child == 0) {
        close(channel[0]);
        const bool measured = measure(scale, figures);
        // _exit() does not flush streams, so the child's lines would be lost without this.
        std::cout.flush();
        // The struct is sent as raw bytes, which works because both ends are the same program and
        // Figures holds nothing but numbers; a string or pointer in it would not survive the trip.
        const bool sent =
            measured && write(channel[1], &figures, sizeof(figures)) == sizeof(figures);
        _exit(sent ? 0 : 1);
    }
    // The parent must drop its own write end: otherwise the read below would wait forever for a
    // child that ended without sending.
    close(channel[1]);
    const bool received = read(channel[0], &figures, sizeof(figures)) == sizeof(figures);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return received && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char **argv) {
    // atoi gives 0 for text that is not a number, so "abc" ends in the usage message just as "0"
    // does.
    const int onlyScale = argc > 1 ? std::atoi(argv[1]) : 0;
    if (argc > 1 && onlyScale < 1) {
        std::cerr << "usage: " << argv[0] << " [scale]" << std::endl;
        return -1;
    }
    std::cout << std::fixed << std::setprecision(3);
    Figures figures;
    if (onlyScale)
        return measure(onlyScale, figures) ? 0 : -1;

    // the growth from scale 1 to scale 4 shows whether the cost is linear
    Figures small;
    Figures large;
    if (!measureApart(1, small) || !measureApart(4, large))
        return -1;
    // Linear cost shows as a ratio near 4, say 2.0 sec against 0.5 sec, and quadratic cost as one
    // near 16. Fixed costs, such as the memory of the program itself, pull the ratio down.
    std::cout << std::setprecision(2) << "scale 4 / scale 1: parse "
              << large.parseSecs / small.parseSecs << ", print "
              << large.printSecs / small.printSecs << ", peak memory "
              << large.peakMb / small.peakMb << std::endl;
    return measureTableLoad() ? 0 : -1;
}
