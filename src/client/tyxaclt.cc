// tyxaclt: runs the robots of a test configuration whose addresses are on this host.
#include "client/TyxaClt.h"

int main(int argc, char *argv[]) {
    TyxaClt app;
    return app.run(argc, argv);
}
