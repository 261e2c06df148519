// tyxapxy: a caching proxy built from the robots' and servers' own parts.
#include "proxy/TyxaPxy.h"

int main(int argc, char *argv[]) {
    TyxaPxy app;
    return app.run(argc, argv);
}
