// Constants shared by every module of the utilities library and its users.
#pragma once

// Names of the collaboration transaction levels, indexed by level number 0 to 3.
inline constexpr const char* TRANSACTION_LEVEL_NAMES[] = {
    "None",
    "Minimal Effort",
    "Best Effort",
    "Stringent",
};
inline constexpr int TRANSACTION_LEVEL_COUNT = 4;

// File name of the tools configuration file, with its leading path separator,
// appended to the program folder to give the file's path.
inline constexpr char TOOLS_CONFIG_FILE_NAME[] = "/zttools.cfg";
