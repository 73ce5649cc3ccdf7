// The farm executable's counting heap: global operator new counts every allocation, and the dump's
// stats report the counts (see platform/core/CountingHeap.h).
#include "platform/core/CountingHeap.h"
