// Sends real status messages through the status notifier, one a second:
//   status_sender <port> <label> <count>
// Every message carries 1234 transactions, 5 errors, 120 ms replies and half of them hits.
#include "base/OLogTimeStamp.h"
#include "base/StatIntvlRec.h"
#include "runtime/StatusNotifier.h"
#include "xstd/Clock.h"
#include "xstd/NetAddr.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>

int main(int argc, char *argv[]) {
    if (argc != 4) {
        std::cerr << "usage: status_sender <port> <label> <count>" << std::endl;
        return 2;
    }
    Clock::Update();
    StatusNotifier notifier(argv[2], NetAddr("127.0.0.1", std::atoi(argv[1])));
    if (!notifier.active())
        return 1;

    StatIntvlRec rec;
    rec.theBasic.theHits.record(Time::Msec(120), 1000);
    rec.theBasic.theMisses.record(Time::Msec(120), 1000);
    rec.theOkXactCnt = 2;
    rec.theDuration = Time(1, 0);
    TheOLogTimeStamp.theXactCount = 1234;
    TheOLogTimeStamp.theErrCount = 5;

    for (int i = std::atoi(argv[3]); i > 0; --i) {
        Clock::Update();
        notifier.send(rec, 1);
        ::sleep(1);
    }
    return 0;
}
