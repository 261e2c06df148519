// rndcheck: draws from one distribution and prints its histogram and summary.
#include "tools/RndCheck.h"

int main(int argc, char *argv[]) {
    RndCheck check;
    return check.run(argc, argv);
}
