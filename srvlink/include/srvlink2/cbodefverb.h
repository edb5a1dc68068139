// The verbs of business object definitions (CBODefVerb) and the definitions
// that hold them live with the definitions.
#pragma once

#include <srvlink2/crzbusobjdef.h>
