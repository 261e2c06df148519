/*
 * Chooses and starts the condition that freezes the working set. Make picks a time or fill
 * freezer, start announces its goal, and freeze broadcasts the event to listeners.
 */
#include "client/WssFreezer.h"

#include "client/WssFillFreezer.h"
#include "client/WssTimeFreezer.h"
#include "runtime/BcastChannel.h"
#include "runtime/Comment.h"
#include "runtime/globals.h"
#include "xstd/Assert.h"

#include <iostream>

int32_t WssFreezer::TheStartCount = 0;

std::unique_ptr<WssFreezer> WssFreezer::Make(const Time &length, const int cap) {
    // Negative means not set, for both values, so a length of 0 still makes a time freezer and a
    // cap of 0 a fill freezer.
    if (!length.negative()) {
        if (cap >= 0) {
            std::cerr << *ThePrgName << ": canot handle more than one WSS freezing conditions"
                      << std::endl;
            exitOnSetupError();
        }
        return std::make_unique<WssTimeFreezer>(length);
    }
    if (cap >= 0)
        return std::make_unique<WssFillFreezer>(cap);
    return nullptr;
}

WssFreezer::~WssFreezer() = default;

void WssFreezer::start() {
    // The count is shared by all freezers, so a second start in the process fails here.
    Assert(!TheStartCount);
    ++TheStartCount;
    announceGoal();
}

void WssFreezer::announceGoal() {
    printGoal(Comment(5) << "fyi: working set size goal: ") << endc;
    Broadcast(TheInfoChannel, BcastRcver::ieWssFill);
}

void WssFreezer::freeze() {
    Comment(5) << "fyi: started freezing working set size" << endc;
    Broadcast(TheInfoChannel, BcastRcver::ieWssFreeze);
}
