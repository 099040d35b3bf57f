#include "../support/engine_process.h"  // moved; tests include "support/engine_process.h"
