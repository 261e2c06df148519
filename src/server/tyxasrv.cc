// tyxasrv: the origin servers of a test.
#include "server/TyxaSrv.h"

int main(int argc, char *argv[]) {
    TyxaSrv app;
    return app.run(argc, argv);
}
