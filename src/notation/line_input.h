// Reading whole text lines of any length from C streams.
#pragma once

#include <cstdio>
#include <string>

// Reads the next line into line without its line end ("\n" or "\r\n"). Returns false at the
// end of the stream when nothing was read.
bool readLine(std::FILE *input, std::string &line);
