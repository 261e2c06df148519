/*
 * Defines the message prefix and a group id that is ready before dynamic initialisation.
 */
#include "runtime/globals.h"

namespace {

String UnsetPrgName() {
    return "?";
}

} // namespace

Global<String> ThePrgName(&UnsetPrgName);
UniqId TheGroupId;
static_assert(IsConstantInitialised<UniqId>());
