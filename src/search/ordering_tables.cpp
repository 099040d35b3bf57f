#include "search/ordering_tables.h"

void clearOrderingTables() {}
