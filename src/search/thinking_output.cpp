/*
 * Supplies printStat01 with an empty body, so calling it prints nothing.
 */
#include "search/thinking_output.h"

void printStat01() {}
