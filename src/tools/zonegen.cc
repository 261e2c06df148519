// zonegen: writes DNS zone files for the names and addresses of a test bench.
#include "tools/ZoneGen.h"

int main(int argc, char *argv[]) {
    ZoneGen gen;
    return gen.run(argc, argv);
}
