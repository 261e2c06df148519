#include "support/xstd/scanUntil.h"

#include "xstd/Clock.h"
#include "xstd/FileScanner.h"
#include "xstd/Time.h"

bool scanUntil(const std::function<bool()> &done) {
    for (int i = 0; i < 500; ++i) {
        if (done())
            return true;
        const Time tout(0, 10000);
        Clock::Update(false);
        TheFileScanner->scan(0, &tout);
    }
    return false;
}
