#pragma once
// The counting heap lives with the engine's core (the farm executable can carry it too).
#include "platform/core/CountingHeap.h"
