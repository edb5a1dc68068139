// Texts every part of the library shares.
#pragma once

namespace srvlink2 {

// Transaction level names, indexed by level (0 to 3).
inline constexpr const char* kTransactionLevelNames[] = {"None", "Minimal Effort", "Best Effort", "Stringent"};
inline constexpr int kTransactionLevelCount = 4;

// The tools configuration file, appended to the programs' folder.
inline constexpr const char* kToolsConfigFile = "/zttools.cfg";

} // namespace srvlink2
