// Flowconvert's side of the suite's test fixture (FLOWCONVERT_TEST_LOG,
// FLOWCONVERT_TEST_COMMAND_FD); apptestfixture.cpp names its own verbs.
#pragma once

#include <flowconvertapp/flowconvertapp_export.h>

namespace flowconvert {

class CScnEditApp;

namespace apptest {

FLOWCONVERTAPP_EXPORT void Install();
FLOWCONVERTAPP_EXPORT void Start(CScnEditApp& app);
FLOWCONVERTAPP_EXPORT void Stop();

} // namespace apptest
} // namespace flowconvert
