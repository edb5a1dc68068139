// ztSysdesk: the console operations. Each pings the console first, then
// calls one method of the console's interface and converts its result. The
// call runs bounded (RunBounded): its body owns copies of its arguments and
// hands its result back, never writing into the caller's variables.
#include <srvlink2/ztsysdesk.h>

#include "ztsysdesk_p.h"

#include <memory>
#include <utility>
#include <vector>

namespace srvlink2 {

namespace {

const char kLightList[] = "(Ljava/lang/String;)[Lcom/veltrane/ptools/qtools/dataloom/objects/ZTBaseObjectLight;";
const char kStrStrToStr[] = "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";
const char kStrStrToStrArray[] = "(Ljava/lang/String;Ljava/lang/String;)[Ljava/lang/String;";
const char kNoticeSig[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";

enum class Text { Native, Utf8 };

// A list result with its length, as a bounded call hands it back.
template <class T> struct Counted {
    std::unique_ptr<T[]> items;
    int count = 0;

    // Hands the list to the caller of the public operation.
    T* Release(int* pCount)
    {
        *pCount = count;
        return items.release();
    }
};

std::vector<CString> Copy(const CStringArray& strings)
{
    std::vector<CString> copy;
    for (INT_PTR i = 0; i < strings.GetSize(); ++i)
        copy.push_back(strings[i]);
    return copy;
}

CString Convert(JNIEnv* env, jstring str, Text text)
{
    return text == Text::Utf8 ? JStringToUtf8(env, str) : ztSysdesk::jstring2cstring(env, str);
}

// A Java string array as a CString array (null for null).
Counted<CString> StringArray(JNIEnv* env, jobjectArray array, Text text)
{
    Counted<CString> result;
    if (array == nullptr)
        return result;
    const jsize length = env->GetArrayLength(array);
    result.items.reset(new CString[static_cast<std::size_t>(length)]);
    for (jsize i = 0; i < length; ++i) {
        jstring element = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        ztSysdesk::checkForException(env);
        result.items[static_cast<std::size_t>(i)] = Convert(env, element, text);
        env->DeleteLocalRef(element);
    }
    result.count = length;
    return result;
}

CString StringField(JNIEnv* env, jobject obj, jfieldID id, bool& isNull)
{
    jstring value = static_cast<jstring>(env->GetObjectField(obj, id));
    isNull = value == nullptr;
    CString text = ztSysdesk::jstring2cstring(env, value);
    if (value != nullptr)
        env->DeleteLocalRef(value);
    return text;
}

std::optional<CString> OptionalField(JNIEnv* env, jobject obj, jfieldID id)
{
    bool isNull = false;
    CString text = StringField(env, obj, id, isNull);
    if (isNull)
        return std::nullopt;
    return text;
}

Counted<ZTObject> ObjectArray(JNIEnv* env, jobjectArray array)
{
    Counted<ZTObject> result;
    if (array == nullptr)
        return result;
    const LightFields& f = BridgeLightFields();
    const jsize length = env->GetArrayLength(array);
    result.items.reset(new ZTObject[static_cast<std::size_t>(length)]);
    for (jsize i = 0; i < length; ++i) {
        jobject element = env->GetObjectArrayElement(array, i);
        ztSysdesk::checkForException(env);
        if (element == nullptr)
            continue;
        bool isNull = false;
        result.items[static_cast<std::size_t>(i)].setName(StringField(env, element, f.name, isNull));
        ztSysdesk::checkForException(env);
        result.items[static_cast<std::size_t>(i)].setLocation(StringField(env, element, f.fileLoc, isNull));
        env->DeleteLocalRef(element);
    }
    result.count = length;
    return result;
}

jobjectArray JavaStringArray(JNIEnv* env, const std::vector<CString>& strings)
{
    jclass stringClass = env->FindClass("java/lang/String");
    ztSysdesk::checkForException(env);
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(strings.size()), stringClass, nullptr);
    ztSysdesk::checkForException(env);
    for (std::size_t i = 0; i < strings.size(); ++i) {
        jstring element = ztSysdesk::cstring2jstring(env, strings[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), element);
        ztSysdesk::checkForException(env);
        if (element != nullptr)
            env->DeleteLocalRef(element);
    }
    return array;
}

} // namespace

// The protocol of one console call: ping, then bounded: attach, look the
// method up on the console's class, run the body with the console object,
// detach. The body is kept by value (the method's name and signature are
// literals).
template <class Body> static auto ConsoleCall(const char* pszMethod, const char* pszSignature, Body body)
{
    ztSysdesk::refreshConnection();
    return BoundedCall([pszMethod, pszSignature, body]() mutable {
        JniCall call;
        jobject console = nullptr;
        jclass consoleClass = nullptr;
        call.Console(console, consoleClass);
        if (consoleClass == nullptr)
            throw new ZtCommsException("class is not initialized.  call connect() or listen() first!");
        JNIEnv* env = call.env();
        jmethodID method = env->GetMethodID(consoleClass, pszMethod, pszSignature);
        ztSysdesk::checkForException(env);
        return body(env, console, method);
    });
}

static CString* StringListCall(const char* pszMethod, const char* pszSignature, Text text, int* pCount,
                               std::vector<CString> args)
{
    *pCount = 0;
    return ConsoleCall(pszMethod, pszSignature,
                       [text, args](JNIEnv* env, jobject console, jmethodID method) {
                           jvalue values[3] = {};
                           int n = 0;
                           for (const CString& arg : args)
                               values[n++].l = ztSysdesk::cstring2jstring(env, arg);
                           auto array = static_cast<jobjectArray>(env->CallObjectMethodA(console, method, values));
                           ztSysdesk::checkForException(env);
                           return StringArray(env, array, text);
                       })
        .Release(pCount);
}

static ZTObject* ObjectListCall(const char* pszMethod, const CString& strProject, int* pCount)
{
    *pCount = 0;
    return ConsoleCall(pszMethod, kLightList,
                       [strProject](JNIEnv* env, jobject console, jmethodID method) {
                           auto array = static_cast<jobjectArray>(
                               env->CallObjectMethod(console, method, ztSysdesk::cstring2jstring(env, strProject)));
                           ztSysdesk::checkForException(env);
                           return ObjectArray(env, array);
                       })
        .Release(pCount);
}

static CString StringCall(const char* pszMethod, const char* pszSignature, std::vector<CString> args)
{
    return ConsoleCall(pszMethod, pszSignature, [args](JNIEnv* env, jobject console, jmethodID method) {
        jvalue values[3] = {};
        int n = 0;
        for (const CString& arg : args)
            values[n++].l = ztSysdesk::cstring2jstring(env, arg);
        auto result = static_cast<jstring>(env->CallObjectMethodA(console, method, values));
        ztSysdesk::checkForException(env);
        return ztSysdesk::jstring2cstring(env, result);
    });
}

static void NoticeCall(const char* pszMethod, const CString& strProject, const CString& strName, long nType)
{
    ConsoleCall(pszMethod, kNoticeSig, [strProject, strName, nType](JNIEnv* env, jobject console, jmethodID method) {
        env->CallVoidMethod(console, method, ztSysdesk::GetDesignerJString(),
                            ztSysdesk::cstring2jstring(env, strProject), ztSysdesk::cstring2jstring(env, strName),
                            static_cast<jint>(nType));
        ztSysdesk::checkForException(env);
        return 0;
    });
}

CString* ztSysdesk::listProjects(int* pCount)
{
    return StringListCall("listProjects", "()[Ljava/lang/String;", Text::Native, pCount, {});
}

CString* ztSysdesk::listBONames(const CString& strProject, int* pCount)
{
    return StringListCall("listBONames", "(Ljava/lang/String;)[Ljava/lang/String;", Text::Native, pCount, {strProject});
}

ZTObject* ztSysdesk::listRelationships(const CString& strProject, int* pCount)
{
    return ObjectListCall("listRelationships", strProject, pCount);
}

ZTObject* ztSysdesk::listProcessTemplates(const CString& strProject, int* pCount)
{
    return ObjectListCall("listCollabTemplates", strProject, pCount);
}

ZTObject* ztSysdesk::listMaps(const CString& strProject, int* pCount)
{
    return ObjectListCall("listMaps", strProject, pCount);
}

ZTObject* ztSysdesk::listConnectors(const CString& strProject, int* pCount)
{
    return ObjectListCall("listConnectors", strProject, pCount);
}

CString ztSysdesk::getObjectLocation(CString strProject, CString strName, long nType)
{
    return ConsoleCall("getObjectLocation", "(Ljava/lang/String;Ljava/lang/String;I)Ljava/lang/String;",
                       [strProject, strName, nType](JNIEnv* env, jobject console, jmethodID method) {
                           auto result = static_cast<jstring>(
                               env->CallObjectMethod(console, method, cstring2jstring(env, strProject),
                                                     cstring2jstring(env, strName), static_cast<jint>(nType)));
                           checkForException(env);
                           return jstring2cstring(env, result);
                       });
}

ZTBusObjAttrData* ztSysdesk::listAttrs(const CString& strProject, const CString& strBO, int* pCount)
{
    *pCount = 0;
    return ConsoleCall(
               "listAttrs",
               "(Ljava/lang/String;Ljava/lang/String;)[Lcom/veltrane/ptools/qtools/dataloom/objects/ZTBusObjAttribute;",
               [strProject, strBO](JNIEnv* env, jobject console, jmethodID method) {
                   auto array = static_cast<jobjectArray>(env->CallObjectMethod(
                       console, method, cstring2jstring(env, strProject), cstring2jstring(env, strBO)));
                   checkForException(env);
                   Counted<ZTBusObjAttrData> list;
                   if (array == nullptr)
                       return list;
                   const AttrFields& f = BridgeAttrFields();
                   const jsize length = env->GetArrayLength(array);
                   list.items.reset(new ZTBusObjAttrData[static_cast<std::size_t>(length)]);
                   for (jsize i = 0; i < length; ++i) {
                       jobject element = env->GetObjectArrayElement(array, i);
                       checkForException(env);
                       if (element == nullptr)
                           continue;
                       ZTBusObjAttrData& a = list.items[static_cast<std::size_t>(i)];
                       a.nPos = env->GetIntField(element, f.pos);
                       if (a.nPos == -1)
                           a.nPos = i;
                       a.strName = OptionalField(env, element, f.name);
                       a.strDefaultValue = OptionalField(env, element, f.defaultValue);
                       a.strType = OptionalField(env, element, f.type);
                       a.strTypeVersion = OptionalField(env, element, f.typeVersion);
                       a.strMaxLength = OptionalField(env, element, f.maxLength);
                       a.strAppInfo = OptionalField(env, element, f.appInfo);
                       a.strCardinality = OptionalField(env, element, f.cardinality);
                       a.strRelationship = OptionalField(env, element, f.rel);
                       a.strComments = OptionalField(env, element, f.comments);
                       a.bKey = env->GetBooleanField(element, f.isKey) == JNI_TRUE;
                       a.bRequired = env->GetBooleanField(element, f.isRequired) == JNI_TRUE;
                       a.bForeignKey = env->GetBooleanField(element, f.isForeignKey) == JNI_TRUE;
                       a.bSimpleType = env->GetBooleanField(element, f.isSimpleType) == JNI_TRUE;
                       env->DeleteLocalRef(element);
                   }
                   list.count = length;
                   return list;
               })
        .Release(pCount);
}

ZTBusObjVerbData* ztSysdesk::listVerbs(const CString& strProject, const CString& strBO, int* pCount)
{
    *pCount = 0;
    return ConsoleCall(
               "listVerbs",
               "(Ljava/lang/String;Ljava/lang/String;)[Lcom/veltrane/ptools/qtools/dataloom/objects/ZTBusObjVerb;",
               [strProject, strBO](JNIEnv* env, jobject console, jmethodID method) {
                   auto array = static_cast<jobjectArray>(env->CallObjectMethod(
                       console, method, cstring2jstring(env, strProject), cstring2jstring(env, strBO)));
                   checkForException(env);
                   Counted<ZTBusObjVerbData> list;
                   if (array == nullptr)
                       return list;
                   const VerbFields& f = BridgeVerbFields();
                   const jsize length = env->GetArrayLength(array);
                   list.items.reset(new ZTBusObjVerbData[static_cast<std::size_t>(length)]);
                   for (jsize i = 0; i < length; ++i) {
                       jobject element = env->GetObjectArrayElement(array, i);
                       checkForException(env);
                       if (element == nullptr)
                           continue;
                       ZTBusObjVerbData& v = list.items[static_cast<std::size_t>(i)];
                       v.strName = OptionalField(env, element, f.name);
                       v.strScenario = OptionalField(env, element, f.scenario);
                       v.strAppInfo = OptionalField(env, element, f.appInfo);
                       v.bSubscribedEvents = env->GetBooleanField(element, f.subscribed) == JNI_TRUE;
                       env->DeleteLocalRef(element);
                   }
                   list.count = length;
                   return list;
               })
        .Release(pCount);
}

CString ztSysdesk::getAppSpecificInfo(const CString& strProject, const CString& strBO)
{
    return StringCall("getAppSpecificInfo", kStrStrToStr, {strProject, strBO});
}

CString ztSysdesk::compileMap(const CString& strProject, const CString& strMap)
{
    return StringCall("compileMap", kStrStrToStr, {strProject, strMap});
}

CString ztSysdesk::compileCollabTemplate(const CString& strProject, const CString& strTemplate)
{
    return StringCall("compileCollabTemplate", kStrStrToStr, {strProject, strTemplate});
}

bool ztSysdesk::isMapCompiled(const CString& strProject, const CString& strMap)
{
    return ConsoleCall("isMapCompiled", "(Ljava/lang/String;Ljava/lang/String;)Z",
                       [strProject, strMap](JNIEnv* env, jobject console, jmethodID method) {
                           const jboolean result = env->CallBooleanMethod(
                               console, method, cstring2jstring(env, strProject), cstring2jstring(env, strMap));
                           checkForException(env);
                           return result == JNI_TRUE;
                       });
}

bool ztSysdesk::deployMap(const CString& strProject, const CString& strMap, const CString& strServer,
                          const CString& strUser, const CString& strPassword, bool bFlag1, bool bFlag2)
{
    return ConsoleCall(
        "deployMap", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ZZ)Z",
        [strProject, strMap, strServer, strUser, strPassword, bFlag1, bFlag2](JNIEnv* env, jobject console,
                                                                              jmethodID method) {
            const jboolean result = env->CallBooleanMethod(
                console, method, cstring2jstring(env, strProject), cstring2jstring(env, strMap),
                cstring2jstring(env, strServer), cstring2jstring(env, strUser), cstring2jstring(env, strPassword),
                static_cast<jboolean>(bFlag1), static_cast<jboolean>(bFlag2));
            checkForException(env);
            return result == JNI_TRUE;
        });
}

CString ztSysdesk::translateToJava(const CString& strText, int nKind)
{
    return ConsoleCall("translateToJava", "(Ljava/lang/String;I)Ljava/lang/String;",
                       [strText, nKind](JNIEnv* env, jobject console, jmethodID method) {
                           auto result = static_cast<jstring>(env->CallObjectMethod(
                               console, method, cstring2jstring(env, strText), static_cast<jint>(nKind == 7 ? 2 : 1)));
                           checkForException(env);
                           return jstring2cstring(env, result);
                       });
}

CString* ztSysdesk::getMapSubDependency(const CString& strProject, const CString& strMap, int* pCount)
{
    return StringListCall("getMapSubDependancy", kStrStrToStrArray, Text::Utf8, pCount, {strProject, strMap});
}

CString* ztSysdesk::getMapSuperDependency(const CString& strProject, const CString& strMap, int* pCount)
{
    return StringListCall("getMapSuperDependancy", kStrStrToStrArray, Text::Utf8, pCount, {strProject, strMap});
}

CString* ztSysdesk::getMapNamesByRole(const CString& strProject, const CString& strBO, bool bRole, int* pCount)
{
    *pCount = 0;
    return ConsoleCall("getMapNamesByRole", "(Ljava/lang/String;Ljava/lang/String;Z)[Ljava/lang/String;",
                       [strProject, strBO, bRole](JNIEnv* env, jobject console, jmethodID method) {
                           auto array = static_cast<jobjectArray>(
                               env->CallObjectMethod(console, method, cstring2jstring(env, strProject),
                                                     cstring2jstring(env, strBO), static_cast<jboolean>(bRole)));
                           checkForException(env);
                           return StringArray(env, array, Text::Utf8);
                       })
        .Release(pCount);
}

CString* ztSysdesk::getMapsWithSignature(const CString& strProject, const CStringArray& sources,
                                         const CStringArray& destinations, int* pCount)
{
    *pCount = 0;
    return ConsoleCall("getMapsWithSignature",
                       "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)[Ljava/lang/String;",
                       [strProject, from = Copy(sources), to = Copy(destinations)](JNIEnv* env, jobject console,
                                                                                   jmethodID method) {
                           jobjectArray fromArray = JavaStringArray(env, from);
                           jobjectArray toArray = JavaStringArray(env, to);
                           auto array = static_cast<jobjectArray>(env->CallObjectMethod(
                               console, method, cstring2jstring(env, strProject), fromArray, toArray));
                           checkForException(env);
                           return StringArray(env, array, Text::Utf8);
                       })
        .Release(pCount);
}

CStringArray* ztSysdesk::getAssociatedMaps(const CString& strProject, const CString& strBO,
                                           const CStringArray& businessObjects)
{
    return ConsoleCall(
        "getAssociatedMaps", "(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)[Ljava/lang/String;",
        [strProject, strBO, names = Copy(businessObjects)](JNIEnv* env, jobject console,
                                                           jmethodID method) -> CStringArray* {
            jobjectArray namesArray = JavaStringArray(env, names);
            auto array = static_cast<jobjectArray>(env->CallObjectMethod(
                console, method, cstring2jstring(env, strProject), cstring2jstring(env, strBO), namesArray));
            checkForException(env);
            const Counted<CString> strings = StringArray(env, array, Text::Native);
            if (strings.count == 0)
                return nullptr;
            auto result = std::make_unique<CStringArray>();
            for (int i = 0; i < strings.count; ++i)
                result->Add(strings.items[static_cast<std::size_t>(i)]);
            return result.release();
        });
}

CString ztSysdesk::getActivityTemplateLocation()
{
    return StringCall("getActivityTemplateLocation", "()Ljava/lang/String;", {});
}

CString ztSysdesk::getActivityPluginLocation()
{
    return StringCall("getActivityPluginPath", "()Ljava/lang/String;", {});
}

CString ztSysdesk::getCollaborationsInfo(const CString& strText)
{
    return StringCall("getCollaborationsInfo", "(Ljava/lang/String;)Ljava/lang/String;", {strText});
}

CString ztSysdesk::saveCreateComponents(const CString& strText, int nValue)
{
    return ConsoleCall("saveCreateComponents", "(Ljava/lang/String;I)Ljava/lang/String;",
                       [strText, nValue](JNIEnv* env, jobject console, jmethodID method) {
                           auto result = static_cast<jstring>(env->CallObjectMethod(
                               console, method, cstring2jstring(env, strText), static_cast<jint>(nValue)));
                           checkForException(env);
                           return jstring2cstring(env, result);
                       });
}

void ztSysdesk::objectNew(CString strProject, CString strName, long nType)
{
    NoticeCall("objectNew", strProject, strName, nType);
}

void ztSysdesk::objectModified(CString strProject, CString strName, long nType)
{
    NoticeCall("objectModified", strProject, strName, nType);
}

void ztSysdesk::objectDeleted(CString strProject, CString strName, long nType)
{
    NoticeCall("objectDeleted", strProject, strName, nType);
}

} // namespace srvlink2
