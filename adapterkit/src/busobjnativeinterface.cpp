// The native methods of the Java connector framework's class
// "AppSide_Connector/BusObjNativeInterface". Each converts its Java
// arguments, calls the veneer, converts the result back, and never lets a
// C++ exception or a pending Java exception escape into the VM.
#include <adapterkit/businessobject.h>
#include <adapterkit/connectorframeworkversion.h>
#include <adapterkit/genglobals.h>
#include <adapterkit/jtocppveneer.h>
#include <adapterkit/qvconversion.h>
#include <adapterkit/qvmsgformat.h>
#include <adapterkit/qvperfutil.h>
#include <adapterkit/returnstatusdescriptor.h>
#include <adapterkit/stringmessage.h>
#include <adapterkit/subscriptionhandlercpp.h>
#include <adapterkit/tracing.h>
#include <adapterkit/transactionbusinessobject.h>

#include "akinternal.h"

#include <jni.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace {
std::mutex g_classMutex;
jclass g_returnStatusClass = nullptr;
jclass g_nativeInterfaceClass = nullptr;
jclass g_stringBucketClass = nullptr;

const QvConversion& Conversion()
{
    static const QvConversion conversion;
    return conversion;
}

// Reports and clears a pending Java exception.
void ReportJavaException(JNIEnv* env)
{
    if (!env->ExceptionCheck())
        return;
    std::fputs("Error: Java Exception occurred while in native method.\n", stderr);
    env->ExceptionDescribe();
    env->ExceptionClear();
}

// A Java string as UTF-16, read through its length (never past its end).
std::optional<std::u16string> Utf16Of(JNIEnv* env, jstring text)
{
    if (!text)
        return std::nullopt;
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    if (length > 0)
        env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (env->ExceptionCheck())
        return std::nullopt;
    return units;
}

// A Java string as native text; nullopt for a null string.
std::optional<std::string> NativeOfJava(JNIEnv* env, jstring text)
{
    std::optional<std::u16string> units = Utf16Of(env, text);
    if (!units)
        return std::nullopt;
    std::string native;
    if (!Conversion().appendUTF16AsNative(units->data(), units->size(), native))
        return std::string();
    return native;
}

const char* OrNull(const std::optional<std::string>& text)
{
    return text ? text->c_str() : nullptr;
}

jstring JavaOf(JNIEnv* env, const char* native)
{
    std::u16string units;
    if (native)
        Conversion().appendNativeAsUTF16(native, std::strlen(native), units);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

jstring JavaOf(JNIEnv* env, const char16_t* units, int length)
{
    return env->NewString(reinterpret_cast<const jchar*>(units), static_cast<jsize>(length));
}

bool Tracing5()
{
    return akTraceOn(Tracing::LEVEL5);
}

// The message of an exception thrown by connector code (level RZD_ERROR):
// an integer as 80402, a text as 80403, anything else as 80401 with `where`.
void LogUserException(const char* where)
{
    try {
        throw;
    } catch (int value) {
        char text[16];
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
        akLog(80402, QvMsgFormat::RZD_ERROR, {text});
    } catch (unsigned value) {
        char text[16];
        std::snprintf(text, sizeof text, "%u", value);
        akLog(80402, QvMsgFormat::RZD_ERROR, {text});
    } catch (const char* text) {
        akLog(80403, QvMsgFormat::RZD_ERROR, {text});
    } catch (const std::exception& e) {
        akLog(80403, QvMsgFormat::RZD_ERROR, {e.what()});
    } catch (...) {
        akLog(80401, QvMsgFormat::RZD_ERROR, {where});
    }
}

void KeepClass(JNIEnv* env, const char* name, jclass& slot)
{
    if (slot)
        return;
    if (jclass local = env->FindClass(name)) {
        slot = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    }
    ReportJavaException(env);
}

// Makes a new veneer (with a new subscription handler and a global
// reference to the Java object) the singleton; the previous one ends.
JToCPPVeneer* ReplaceVeneer(JNIEnv* env, jobject self)
{
    jobject ref = self ? env->NewGlobalRef(self) : nullptr;
    auto* veneer = new JToCPPVeneer(new SubscriptionHandlerCPP(), JToCPPVeneer::getTheAppGlob(), ref);
    if (JToCPPVeneer* old = JToCPPVeneer::setTheHandlerStuff(veneer)) {
        if (jobject oldRef = static_cast<jobject>(old->getGblBusObjNativeInterface()))
            env->DeleteGlobalRef(oldRef);
        delete old;
    }
    return veneer;
}
} // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_AppSide_1Connector_BusObjNativeInterface_n_1init(JNIEnv* env, jobject self, jstring version,
                                                                             jstring libraryPath)
{
    jint result = -1;
    try {
        const std::optional<std::string> versionText = NativeOfJava(env, version);
        const std::optional<std::string> path = NativeOfJava(env, libraryPath);
        const QvVersion requested(OrNull(versionText));
        {
            std::lock_guard lock(g_classMutex);
            KeepClass(env, "QvCommon/ReturnStatusDescriptor", g_returnStatusClass);
            KeepClass(env, "AppSide_Connector/BusObjNativeInterface", g_nativeInterfaceClass);
            KeepClass(env, "AppSide_Connector/StringBucket", g_stringBucketClass);
        }
        JToCPPVeneer* veneer = ReplaceVeneer(env, self);
        const QvVersion& framework = ConnectorFrameworkVersion::getVersion();
        if (requested.compareTo(framework) != 0) {
            akLog(17017, QvMsgFormat::RZD_FATAL, {OrNull(versionText)});
            ReportJavaException(env);
            return -1;
        }
        std::string value;
        akTrace(Tracing::LEVEL1, "Connector dll name is %s", OrNull(path) ? OrNull(path) : "null");
        if (!path || !ConnectorFrameworkVersion::readLibraryVersion(path->c_str(), value)) {
            akLog(17203, QvMsgFormat::RZD_FATAL, {OrNull(path)});
            ReportJavaException(env);
            return -1;
        }
        const std::string frameworkText = framework.toString();
        if (ConnectorFrameworkVersion::compatibleVersion(value.c_str()) != 0) {
            char parameter[1024];
            std::snprintf(parameter, sizeof parameter, "%s%c%s%c%s", path->c_str(), ',', value.c_str(), ',',
                          frameworkText.c_str());
            akLog(17204, QvMsgFormat::RZD_FATAL, {parameter});
            ReportJavaException(env);
            return -1;
        }
        akTrace(
            Tracing::LEVEL1,
            "Present AKT version %s and the version of the AKT with which the connector was build %s are compatible",
            frameworkText.c_str(), value.c_str());
        try {
            result = veneer->init(OrNull(versionText));
        } catch (...) {
            akLog(80401, QvMsgFormat::RZD_ERROR, {"init"});
            result = -1;
        }
        akTrace(Tracing::LEVEL5, "BusObjNativeInterface_n_init called.");
    } catch (...) {
        akLog(80401, QvMsgFormat::RZD_ERROR, {"init"});
        result = -1;
    }
    ReportJavaException(env);
    return result;
}

JNIEXPORT jint JNICALL Java_AppSide_1Connector_BusObjNativeInterface_n_1terminate(JNIEnv* env, jobject)
{
    jint result = -1;
    akTrace(Tracing::LEVEL5, "BusObjNativeInterface_n_terminate called.");
    JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff();
    if (veneer) {
        try {
            result = veneer->terminate();
        } catch (...) {
            akLog(80401, QvMsgFormat::RZD_ERROR, {"terminate"});
            result = -1;
        }
        if (JToCPPVeneer::setTheHandlerStuff(nullptr) == veneer) {
            if (jobject ref = static_cast<jobject>(veneer->getGblBusObjNativeInterface()))
                env->DeleteGlobalRef(ref);
            delete veneer;
        }
    }
    ReportJavaException(env);
    return result;
}

JNIEXPORT jint JNICALL Java_AppSide_1Connector_BusObjNativeInterface_n_1poll(JNIEnv* env, jobject)
{
    jint result = -1;
    if (JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff()) {
        try {
            result = veneer->poll();
        } catch (...) {
            akLog(80401, QvMsgFormat::RZD_ERROR, {"poll"});
            result = -1;
        }
    }
    ReportJavaException(env);
    return result;
}

JNIEXPORT jint JNICALL Java_AppSide_1Connector_BusObjNativeInterface_n_1DoVerbFor(JNIEnv* env, jobject, jobject bucket,
                                                                                  jboolean transaction, jobject status)
{
    jint result = -1;
    try {
        JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff();
        jclass bucketClass = bucket ? env->GetObjectClass(bucket) : nullptr;
        jfieldID content = bucketClass ? env->GetFieldID(bucketClass, "content", "Ljava/lang/String;") : nullptr;
        if (!veneer || !content) {
            ReportJavaException(env);
            return -1;
        }
        const std::optional<std::u16string> text =
            Utf16Of(env, static_cast<jstring>(env->GetObjectField(bucket, content)));
        std::unique_ptr<BusinessObject> object;
        {
            StringMessage message(text ? text->data() : u"", text ? static_cast<int>(text->size()) : 0, nullptr);
            if (transaction)
                object = std::make_unique<TransactionBusinessObject>(message);
            else
                object = std::make_unique<BusinessObject>(message);
        }
        ReturnStatusDescriptor descriptor;
        try {
            result = veneer->doVerbFor(object.get(), &descriptor);
        } catch (...) {
            LogUserException("DoVerbFor");
            result = -1;
        }
        if (const char* error = descriptor.getErrorMsg(); error && status) {
            if (akTraceOn(Tracing::LEVEL1))
                akTrace(Tracing::LEVEL3, "%s %s", "Message from Connector ", error);
            jclass statusClass = env->GetObjectClass(status);
            jmethodID setError = env->GetMethodID(statusClass, "setErrorString", "(Ljava/lang/String;)V");
            if (setError)
                env->CallVoidMethod(status, setError, JavaOf(env, error));
            ReportJavaException(env);
        }
        if (result == 1 || result == -5) {
            std::unique_ptr<StringMessage> record(
                transaction ? static_cast<TransactionBusinessObject*>(object.get())->toStringMessage()
                            : object->toStringMessage());
            env->SetObjectField(bucket, content, JavaOf(env, record->toUTF16String(), record->getCurrentUTF16Size()));
        }
    } catch (...) {
        akLog(80401, QvMsgFormat::RZD_ERROR, {"DoVerbFor"});
        result = -1;
    }
    ReportJavaException(env);
    return result;
}

JNIEXPORT void JNICALL Java_AppSide_1Connector_BusObjNativeInterface_n_1gotBusObjSpec(JNIEnv* env, jobject,
                                                                                      jstring spec)
{
    try {
        const std::optional<std::string> text = NativeOfJava(env, spec);
        if (Tracing5())
            akTrace(Tracing::LEVEL5, "%s\n%s\n", "BusObjNativeInterface_n_gotBusObjSpec got BusObjSpec string:",
                    OrNull(text) ? OrNull(text) : "null");
        if (JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff(); veneer && text)
            veneer->newBusObjSpec(text->c_str());
    } catch (...) {
        akLog(80401, QvMsgFormat::RZD_ERROR, {"gotBusObjSpec"});
    }
    ReportJavaException(env);
}

JNIEXPORT jint JNICALL Java_AppSide_1Connector_BusObjNativeInterface_n_1SubscribeTo(JNIEnv* env, jobject, jstring name,
                                                                                    jstring verb, jint perf)
{
    jint result = -1;
    try {
        const std::optional<std::string> n = NativeOfJava(env, name);
        const std::optional<std::string> v = NativeOfJava(env, verb);
        if (Tracing5())
            akTrace(Tracing::LEVEL5,
                    "BusObjNativeInterface_n_SubscribeTo got Subscription for BusObjSpec named: %s.%s%s%s",
                    OrNull(n) ? OrNull(n) : "null", v ? "\nVerb is: " : "\nVerb is: null.", v ? v->c_str() : "",
                    v ? "." : "");
        if (JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff())
            result = veneer->subscribeTo(OrNull(n), OrNull(v), perf);
    } catch (...) {
        akLog(80401, QvMsgFormat::RZD_ERROR, {"SubscribeTo"});
        result = -1;
    }
    ReportJavaException(env);
    return result;
}

JNIEXPORT jboolean JNICALL Java_AppSide_1Connector_BusObjNativeInterface_n_1isSubscribed(JNIEnv* env, jobject,
                                                                                         jstring name, jstring verb)
{
    bool subscribed = false;
    try {
        const std::optional<std::string> n = NativeOfJava(env, name);
        const std::optional<std::string> v = NativeOfJava(env, verb);
        if (Tracing5())
            akTrace(Tracing::LEVEL5, "BusObjNativeInterface_n_isSubscribed for BusObjSpec named: %s.%s%s%s",
                    OrNull(n) ? OrNull(n) : "null", v ? "\nVerb is: " : "\nVerb is: null.", v ? v->c_str() : "",
                    v ? "." : "");
        if (JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff())
            subscribed = veneer->isSubscribed(OrNull(n), OrNull(v)) == 1;
    } catch (...) {
        akLog(80401, QvMsgFormat::RZD_ERROR, {"isSubscribed"});
    }
    ReportJavaException(env);
    return subscribed ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_AppSide_1Connector_BusObjNativeInterface_n_1CancelSub(JNIEnv* env, jobject, jstring name,
                                                                                  jstring other, jstring verb)
{
    jint result = -1;
    try {
        const std::optional<std::string> n = NativeOfJava(env, name);
        const std::optional<std::string> o = NativeOfJava(env, other);
        const std::optional<std::string> v = NativeOfJava(env, verb);
        if (Tracing5())
            akTrace(Tracing::LEVEL5,
                    "BusObjNativeInterface_n_CancelSub got CancelSubscription for BusObjSpec named: %s, verb: %s.",
                    OrNull(n) ? OrNull(n) : "null", OrNull(v) ? OrNull(v) : "null");
        JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff();
        if (SubscriptionHandlerCPP* handler = veneer ? veneer->getTheSubHandler() : nullptr)
            result = handler->cancelSub(OrNull(n), OrNull(o), OrNull(v));
    } catch (...) {
        akLog(80401, QvMsgFormat::RZD_ERROR, {"CancelSub"});
        result = -1;
    }
    ReportJavaException(env);
    return result;
}

JNIEXPORT jint JNICALL Java_AppSide_1Connector_BusObjNativeInterface_n_1UpdateSubscription(JNIEnv* env, jobject,
                                                                                           jstring name, jstring verb,
                                                                                           jstring, jint perf)
{
    jint result = -1;
    try {
        const std::optional<std::string> n = NativeOfJava(env, name);
        const std::optional<std::string> v = NativeOfJava(env, verb);
        if (JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff())
            result = veneer->subscribeTo(OrNull(n), OrNull(v), perf);
    } catch (...) {
        akLog(80401, QvMsgFormat::RZD_ERROR, {"UpdateSubscription"});
        result = -1;
    }
    ReportJavaException(env);
    return result;
}

JNIEXPORT void JNICALL Java_AppSide_1Connector_BusObjNativeInterface_n_1setTraceLevel(JNIEnv* env, jobject, jint level)
{
    if (JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff())
        veneer->setTraceLevel(level);
    ReportJavaException(env);
}

JNIEXPORT jstring JNICALL Java_AppSide_1Connector_BusObjNativeInterface_n_1getVersion(JNIEnv* env, jobject)
{
    std::string version;
    try {
        if (JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff()) {
            if (const char* text = veneer->getVersion())
                version = text;
        }
    } catch (...) {
        akLog(80401, QvMsgFormat::RZD_ERROR, {"getVersion"});
        version.clear();
    }
    ReportJavaException(env);
    return JavaOf(env, version.c_str());
}

JNIEXPORT void JNICALL Java_AppSide_1Connector_BusObjNativeInterface_n_1suspend(JNIEnv* env, jobject)
{
    akTrace(Tracing::LEVEL5, "Java_AppSide_1Connector_BusObjNativeInterface_n_1suspend called.");
    try {
        if (JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff())
            veneer->suspend();
    } catch (...) {
        std::printf("User code exception encountered in method %s\n", "suspend");
    }
    ReportJavaException(env);
}

JNIEXPORT void JNICALL Java_AppSide_1Connector_BusObjNativeInterface_n_1resume(JNIEnv* env, jobject)
{
    akTrace(Tracing::LEVEL5, "Java_AppSide_1Connector_BusObjNativeInterface_n_1resume called.");
    try {
        if (JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff())
            veneer->resume();
    } catch (...) {
        std::printf("User code exception encountered in method %s\n", "resume");
    }
    ReportJavaException(env);
}

JNIEXPORT jstring JNICALL Java_AppSide_1Connector_BusObjNativeInterface_n_1AKTVersion(JNIEnv* env, jobject)
{
    const std::string text = ConnectorFrameworkVersion::getVersion().toString();
    return JavaOf(env, text.c_str());
}

JNIEXPORT jstring JNICALL Java_AppSide_1Connector_BusObjNativeInterface_n_1CJNIVersion(JNIEnv* env, jobject)
{
    return JavaOf(env, "4.1.1.0");
}

JNIEXPORT jstring JNICALL Java_AppSide_1Connector_BusObjNativeInterface_n_1getPerfMonitors(JNIEnv* env, jobject)
{
    std::string text;
    try {
        text = QvPerfUtil::perfMonitorText();
    } catch (...) {
        text = "#~";
    }
    return JavaOf(env, text.c_str());
}

} // extern "C"
