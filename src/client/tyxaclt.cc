// tyxaclt: runs the robots of a test configuration whose addresses are on this host.
#include "client/TyxaClt.h"

int main(int argc, char *argv[]) {
    int status = -1;
    {
        TyxaClt app;
        status = app.run(argc, argv);
    }
    return TyxaApp::ExitStatus(status);
}
