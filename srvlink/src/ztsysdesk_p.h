// The bridge's shared pieces between its source files: the scope of one
// JNI call, the field ids of the console's data classes, the natives.
#pragma once

#include <srvlink2/ztsysdesk.h>

#include <jni.h>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace srvlink2 {

// One call into the VM: attaches the calling thread (unless it created the
// VM or is inside a call already), opens a local reference frame, and
// undoes both when it ends, also when a ZtCommsException* leaves it.
class JniCall {
public:
    JniCall();
    ~JniCall();
    JniCall(const JniCall&) = delete;
    JniCall& operator=(const JniCall&) = delete;

    JNIEnv* env() const { return m_env; }
    // The console's interface object and its class as local references
    // (null before any connection).
    void Console(jobject& obj, jclass& cls) const;

private:
    JNIEnv* m_env;
};

struct AttrFields {
    jclass cls = nullptr;
    jfieldID pos = nullptr, name = nullptr, defaultValue = nullptr, type = nullptr, typeVersion = nullptr,
             maxLength = nullptr, appInfo = nullptr, cardinality = nullptr, rel = nullptr, comments = nullptr,
             isKey = nullptr, isForeignKey = nullptr, isRequired = nullptr, isSimpleType = nullptr;
};

struct VerbFields {
    jclass cls = nullptr;
    jfieldID name = nullptr, scenario = nullptr, appInfo = nullptr, subscribed = nullptr;
};

struct LightFields {
    jclass cls = nullptr;
    jfieldID name = nullptr, fileLoc = nullptr;
};

const AttrFields& BridgeAttrFields();
const VerbFields& BridgeVerbFields();
const LightFields& BridgeLightFields();

// Names the tool towards the console (name, "_", process id) and, with a
// VM running, renews the name's Java string.
void SetDesignerName(const CString& strDesigner);

// A file URL of the console's jar in a folder (the folder may be relative).
CString CodebaseOf(const CString& strFolder);

// A Java string as its UTF-8 bytes (no code-page conversion).
CString JStringToUtf8(JNIEnv* env, jstring str);

// Binds the designer class's native methods to the bridge's exports.
void RegisterDesignerNatives(JNIEnv* env, jclass designer);

// Runs work, a call that reaches the console, on a thread of its own
// (attached to the VM as a daemon, so that a call left hanging never holds
// the VM's end) and waits for it at most the console call time-out. Its
// exception, a ZtCommsException* among them, reaches the caller. Work that
// does not end in time is given up: the caller gets a ZtCommsException*
// saying that the console does not answer, and the work runs on in the
// background, so it must own everything it touches (capture by value; no
// pointer into the caller's frame). While such work has not ended, every
// new call fails at once in the same way. Work started from bounded work
// runs inline.
void RunBounded(std::function<void()> work);

// RunBounded for work with a result, which the caller gets back.
template <class Work> auto BoundedCall(Work work) -> decltype(work())
{
    using Result = decltype(work());
    if constexpr (std::is_void_v<Result>) {
        RunBounded(std::move(work));
    } else {
        auto result = std::make_shared<std::optional<Result>>();
        RunBounded([work = std::move(work), result]() mutable { result->emplace(work()); });
        return std::move(**result);
    }
}

} // namespace srvlink2
