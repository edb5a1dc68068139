#include <adapterkit/connectorframeworkversion.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>

// This library's own record of the framework version it implements, in the
// form a connector library keeps it.
ADAPTERKIT_FRAMEWORK_VERSION("4.1.0");

const QvVersion& ConnectorFrameworkVersion::getVersion()
{
    static const QvVersion version(4, 1, 0);
    return version;
}

int ConnectorFrameworkVersion::compatibleVersion(const char* text)
{
    if (!text)
        return -1;
    const QvVersion v(text);
    if (v.getMajorVer() < 3)
        return -1;
    if (v.compareTo(QvVersion(3, 0, 0)) == 0)
        return -1;
    return 0;
}

bool ConnectorFrameworkVersion::readLibraryVersion(const char* path, std::string& value)
{
    if (!path || !*path)
        return false;
    // The connector library is normally loaded already; loading it here runs
    // nothing beyond what loading the connector runs anyway.
    void* handle = dlopen(path, RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (!handle)
        handle = dlopen(path, RTLD_LAZY | RTLD_LOCAL);
    if (!handle)
        return false;
    bool found = false;
    const void* symbol = dlsym(handle, "FrameWorkVersion");
    link_map* map = nullptr;
    Dl_info info{};
    // dlsym also searches the libraries this one depends on: only the
    // library's own value counts.
    if (symbol && dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && dladdr(symbol, &info) != 0 && info.dli_fname &&
        map->l_name && std::strcmp(info.dli_fname, map->l_name) == 0) {
        const char* text = static_cast<const char*>(symbol);
        value.assign(text, strnlen(text, 64));
        found = true;
    }
    dlclose(handle);
    return found;
}
