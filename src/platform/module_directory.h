// The directory that holds the running executable, ending in "/".
#pragma once

#include <string>

const std::string &moduleDirectory();
