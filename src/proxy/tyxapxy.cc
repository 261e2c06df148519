// tyxapxy: a caching proxy built from the robots' and servers' own parts.
#include "proxy/TyxaPxy.h"

int main(int argc, char *argv[]) {
    int status = -1;
    {
        TyxaPxy app;
        status = app.run(argc, argv);
    }
    return TyxaApp::ExitStatus(status);
}
