// The bridge's shared pieces between its source files: the scope of one
// JNI call, the field ids of the console's data classes, the natives.
#pragma once

#include <srvlink2/ztsysdesk.h>

#include <jni.h>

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

} // namespace srvlink2
