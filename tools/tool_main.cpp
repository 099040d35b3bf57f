/*
 * Hands the command line to toolMain and exits with its result.
 */
#include "tool_main.h"

int main(int argc, char **argv) { return toolMain(argc, argv); }
