// What the COM layer's files share.
#pragma once

#include <com/comproxy.h>

// How many CoInitialize calls of the calling thread are open.
int ComInitCountOfThread();
// The proxy factory registered for an interface, or null.
ComProxyFactory ComFindProxyFactory(REFIID riid);
// The object key under which a class object is served: the class id
// without braces.
std::string ComObjectKey(REFCLSID rclsid);
