// The natives of the console's designer class: the console reaches the tool
// through them (a ping, the tool's name, and the change notices, which go
// on to the notice handler; everything else only traces).
#include <srvlink2/ztsysdesk.h>

#include "ztsysdesk_p.h"

#include <cstdio>

using srvlink2::ztSysdesk;

namespace {

void Trace(const char* pszFormat, const CString& a, int type, const CString& b, const CString& c)
{
    if (!ztSysdesk::isDebugEnabled())
        return;
    std::printf(pszFormat, static_cast<const char*>(a), type, static_cast<const char*>(b), static_cast<const char*>(c));
    std::fflush(stdout);
}

// The notice text the data manager's window reads: action, project, object
// and the console's type code.
void Notice(char action, JNIEnv* env, jstring project, jstring object, jint type)
{
    CString text;
    text.Format(":%c -j%s -o%s -t%d", action, static_cast<const char*>(ztSysdesk::jstring2cstring(env, project)),
                static_cast<const char*>(ztSysdesk::jstring2cstring(env, object)), static_cast<int>(type));
    ztSysdesk::DeliverNotice(text);
}

} // namespace

extern "C" {

JNIEXPORT jstring JNICALL Java_com_veltrane_ptools_internal_comm_DesignerImpl_ping(JNIEnv* env, jobject, jstring cookie)
{
    if (ztSysdesk::isDebugEnabled()) {
        std::printf("[ztDesigner.ping() cookie '%s'\n",
                    static_cast<const char*>(ztSysdesk::jstring2cstring(env, cookie)));
        std::fflush(stdout);
    }
    return cookie;
}

JNIEXPORT jstring JNICALL Java_com_veltrane_ptools_internal_comm_DesignerImpl_getName(JNIEnv* env, jobject)
{
    return env->NewStringUTF(ztSysdesk::getName());
}

JNIEXPORT void JNICALL Java_com_veltrane_ptools_internal_comm_DesignerImpl_inform(JNIEnv* env, jobject, jstring message)
{
    if (ztSysdesk::isDebugEnabled()) {
        std::printf("[DesignerImpl.inform()] %s\n", static_cast<const char*>(ztSysdesk::jstring2cstring(env, message)));
        std::fflush(stdout);
    }
}

JNIEXPORT void JNICALL Java_com_veltrane_ptools_internal_comm_DesignerImpl_informObjectModified(
    JNIEnv* env, jobject, jstring by, jstring project, jstring object, jint type)
{
    Trace("[DesignerImpl.informModify()] object '%s', type %d, project '%s' by '%s'\n",
          ztSysdesk::jstring2cstring(env, object), type, ztSysdesk::jstring2cstring(env, project),
          ztSysdesk::jstring2cstring(env, by));
    Notice('M', env, project, object, type);
}

JNIEXPORT void JNICALL Java_com_veltrane_ptools_internal_comm_DesignerImpl_informObjectAdded(JNIEnv* env, jobject,
                                                                                             jstring by,
                                                                                             jstring project,
                                                                                             jstring object, jint type)
{
    Trace("[DesignerImpl.informAdded()] object '%s', type %d, project '%s' by '%s'\n",
          ztSysdesk::jstring2cstring(env, object), type, ztSysdesk::jstring2cstring(env, project),
          ztSysdesk::jstring2cstring(env, by));
    Notice('A', env, project, object, type);
}

JNIEXPORT void JNICALL Java_com_veltrane_ptools_internal_comm_DesignerImpl_informObjectDeleted(
    JNIEnv* env, jobject, jstring by, jstring project, jstring object, jint type)
{
    Trace("[DesignerImpl.informDeleted()] object '%s', type %d, project '%s' by '%s'\n",
          ztSysdesk::jstring2cstring(env, object), type, ztSysdesk::jstring2cstring(env, project),
          ztSysdesk::jstring2cstring(env, by));
    Notice('D', env, project, object, type);
}

} // extern "C"

namespace srvlink2 {

void RegisterDesignerNatives(JNIEnv* env, jclass designer)
{
    const char notice[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";
    JNINativeMethod methods[] = {
        {const_cast<char*>("ping"), const_cast<char*>("(Ljava/lang/String;)Ljava/lang/String;"),
         reinterpret_cast<void*>(&Java_com_veltrane_ptools_internal_comm_DesignerImpl_ping)},
        {const_cast<char*>("getName"), const_cast<char*>("()Ljava/lang/String;"),
         reinterpret_cast<void*>(&Java_com_veltrane_ptools_internal_comm_DesignerImpl_getName)},
        {const_cast<char*>("inform"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_veltrane_ptools_internal_comm_DesignerImpl_inform)},
        {const_cast<char*>("informObjectModified"), const_cast<char*>(notice),
         reinterpret_cast<void*>(&Java_com_veltrane_ptools_internal_comm_DesignerImpl_informObjectModified)},
        {const_cast<char*>("informObjectAdded"), const_cast<char*>(notice),
         reinterpret_cast<void*>(&Java_com_veltrane_ptools_internal_comm_DesignerImpl_informObjectAdded)},
        {const_cast<char*>("informObjectDeleted"), const_cast<char*>(notice),
         reinterpret_cast<void*>(&Java_com_veltrane_ptools_internal_comm_DesignerImpl_informObjectDeleted)},
    };
    env->RegisterNatives(designer, methods, static_cast<jint>(sizeof(methods) / sizeof(methods[0])));
}

} // namespace srvlink2
