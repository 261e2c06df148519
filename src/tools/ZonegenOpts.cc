/*
 * Each string option defaults to an unset String, which validate() reads as missing, so the
 * domain, the addresses and the names must all be given; only the first failed check is reported.
 */
#include "tools/ZonegenOpts.h"

#include <iostream>

ZonegenOpts::ZonegenOpts()
    : help(this, "help", "list of options"), domain(this, "domain <str>", "domain", String()),
      addrs(this, "addrs <range>", "addresses", String()),
      names(this, "names <range>", "names", String()) {}

bool ZonegenOpts::validate() const {
    if (!domain.value()) {
        std::cerr << "must specify the domain" << std::endl;
        return false;
    }
    if (!addrs.value() || !names.value()) {
        std::cerr << "must specify addresses and domain names" << std::endl;
        return false;
    }
    return true;
}
