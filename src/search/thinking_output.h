// Thinking lines in the xboard and UCI forms, and the stat01 line.
#pragma once

void printStat01();
