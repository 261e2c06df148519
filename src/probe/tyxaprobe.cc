// tyxaprobe: measures TCP throughput between the client and server addresses of a bench.
#include "probe/TyxaProbe.h"

int main(int argc, char *argv[]) {
    TyxaProbe probe;
    return probe.run(argc, argv);
}
