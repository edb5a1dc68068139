#include "propstest_p.h"
