// The user's own folders for the engine, by the XDG base-directory convention: settings under
// $XDG_CONFIG_HOME (else ~/.config), data such as the game log under $XDG_DATA_HOME (else
// ~/.local/share), each in a folder "torvane". An installed engine's own folders belong to the
// system, not to the user who runs it.
#pragma once

#include <string>

// The folder, ending in "/", or empty when neither the variable nor HOME names an absolute path.
std::string userConfigDirectory();
std::string userDataDirectory();

// Makes the folder and any missing parents (new ones for the user alone); true when it exists then.
bool makeDirectories(const std::string &path);
// True when the running user may create files in the folder.
bool directoryWritable(const std::string &path);
