/*
 * Defines the two program-wide values once, so that every user shares one copy.
 */
#include "runtime/globals.h"

String ThePrgName = "?";
UniqId TheGroupId;
