// History, counter-move and killer tables of both sides.
#pragma once

void clearOrderingTables();
