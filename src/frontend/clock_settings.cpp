#include "frontend/clock_settings.h"

ClockSettings clockSettings;
