// The application object of the tests that run on the program's main frame
// (frametestmain.cpp starts it, offscreen, before the tests and closes it
// after them).
#pragma once

namespace mapwright {
class CMapwrightApp;
}

mapwright::CMapwrightApp& FrameTestApp();
