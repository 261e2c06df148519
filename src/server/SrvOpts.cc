#include "server/SrvOpts.h"

Global<SrvOpts> TheSrvOpts;

SrvOpts::SrvOpts()
    : ignUrls(this, "ign_urls <bool>", "generate content regardless of the URLs", false) {}
