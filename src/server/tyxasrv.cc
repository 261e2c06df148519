// tyxasrv: the origin servers of a test.
#include "server/TyxaSrv.h"

int main(int argc, char *argv[]) {
    int status = -1;
    {
        TyxaSrv app;
        status = app.run(argc, argv);
    }
    return TyxaApp::ExitStatus(status);
}
