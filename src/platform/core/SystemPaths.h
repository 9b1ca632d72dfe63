// Where the running binary sits and where a user's data goes, as the desktop's conventions say.
#pragma once

#include <string>

namespace platform {

// The folder of the running binary, without a trailing slash; empty when it cannot be read.
std::string BinaryFolder();

// The user's data folder for an application, made (mode 0700) when missing:
// $XDG_DATA_HOME/<org>/<app>, else $HOME/.local/share/<org>/<app>. Empty when neither variable is
// set or the folder cannot be made.
std::string UserDataFolder(const std::string& org, const std::string& app);

}  // namespace platform
