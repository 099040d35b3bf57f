#include "search/time_control.h"

void allocateTime(Game &g) { g.depthLimit = 999; }
