// ConnectorFrameworkVersion: the connector framework version of this kit
// (4.1.0) and the check of the version a connector library was built with.
//
// A connector library records that version as its exported value
// "FrameWorkVersion", a NUL-terminated text; ADAPTERKIT_FRAMEWORK_VERSION
// defines it in one source file of the connector:
//     ADAPTERKIT_FRAMEWORK_VERSION("4.1.0");
#pragma once

#include <adapterkit/qvversion.h>

#include <string>

// The value lives in a section of its own: every connector library exports
// one under the same name, and tools can find it there without loading.
#define ADAPTERKIT_FRAMEWORK_VERSION(text)                                                                             \
    extern "C" __attribute__((visibility("default"), used, section("adapterkit_framework_version")))                   \
    const char FrameWorkVersion[] = text

class ADAPTERKIT_EXPORT ConnectorFrameworkVersion {
public:
    static const QvVersion& getVersion();
    // 0 when a connector built with `text` can run here: -1 for null, a major
    // below 3, or exactly 3.0.0.
    static int compatibleVersion(const char* text);
    // Reads "FrameWorkVersion" from the library at `path` (its own value, not
    // one of a library it depends on); false when it has none.
    static bool readLibraryVersion(const char* path, std::string& value);
};
