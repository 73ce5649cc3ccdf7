// The UI demo in a real window under Xvfb.
#include "FarmRun.h"

using namespace farmtest;

namespace {
} // namespace
