// A connector library built with a framework version this kit refuses.
#include <adapterkit/connectorframeworkversion.h>

ADAPTERKIT_FRAMEWORK_VERSION("3.0.0");
