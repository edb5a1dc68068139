// The watch of the integration server a program is logged on to: whether
// the server of that name still answers, asked once a second on the
// threads of a CAnswerWatch (its engine bound through the Naming Service,
// then asked whether it exists, the call bounded by the answer time). A
// server silent for the answer time, and one that answers again, goes to
// the program's callback on the watch's thread (the program posts it to its
// window thread). Eventwatch's console and Relkeeper's application watch
// their server with it.
#pragma once

#include <suiteserverwatch/suiteserverwatch_export.h>

#include <functional>
#include <memory>
#include <string>

namespace suite {

class CAnswerWatch;

// How long an answer of the server may take.
constexpr unsigned long kServerAnswerMs = 2000;

// Whether the server answers within nAnswerMs (unknown, unreachable or
// silent: no).
SUITESERVERWATCH_EXPORT bool ServerAnswers(const std::string& strServer, unsigned long nAnswerMs = kServerAnswerMs);

// Starts the watch of strServer; onChange hears each change (true: it
// answers again). Stopping or destroying the watch waits for a probe under
// way at most the answer time and a little more.
SUITESERVERWATCH_EXPORT std::unique_ptr<CAnswerWatch> WatchServer(const std::string& strServer,
                                                                  std::function<void(bool bAnswering)> onChange,
                                                                  unsigned long nAnswerMs = kServerAnswerMs);

} // namespace suite
