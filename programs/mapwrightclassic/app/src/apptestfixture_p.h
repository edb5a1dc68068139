// Mapwrightclassic's side of the suite's test fixture: the common verbs
// and the program's own (apptestfixture.cpp).
#pragma once

namespace mapwrightclassic {

// Once the main window is up: "ready", and the commands listened for.
void StartClassicFixture();

} // namespace mapwrightclassic
