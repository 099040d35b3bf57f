// The directory that holds the running executable, ending in "/", and the data folder of the
// prefix an installed engine lies in.
#pragma once

#include <string>

const std::string &moduleDirectory();

// "<prefix>/share/torvane/" for an executable in "<prefix>/bin/" or "<prefix>/games/": where an
// installed engine's configuration and book lie when none lies beside it.
const std::string &shareDirectory();
