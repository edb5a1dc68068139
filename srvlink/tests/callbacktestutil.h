// Helpers of the callback tests: the simulated server's journal of the calls
// it made back, and a bounded event-loop pump.
#pragma once

#include "simharness.h"

#include <srvlink2/updatecallback.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace cbtest {

using simharness::control;

// A data manager as the update callback sees it: an owner with a client id
// of its own.
class DataManager final : public srvlink2::UpdateCallbackOwner {
public:
    const CString& GetClientId() const override { return m_id; }
    CString m_id = srvlink2::NewClientId();
};

// The finished calls back of the given operation, in the order they ended.
inline std::vector<SimControl::Call> finishedCallbacks(const std::string& operation)
{
    std::vector<SimControl::Call> out;
    SimControl::CallSeq_var j = control()->journal();
    for (CORBA::ULong i = 0; i < j->length(); ++i) {
        const SimControl::Call& c = j[i];
        if (std::string(c.objectName.in()) == "<callback>" && operation == c.operation.in() && c.finished)
            out.push_back(c);
    }
    return out;
}

// Waits (bounded) until count calls back of operation have finished.
inline std::vector<SimControl::Call> waitCallbacks(const std::string& operation, std::size_t count,
                                                   int timeoutMs = 20000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<SimControl::Call> calls = finishedCallbacks(operation);
    while (calls.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        calls = finishedCallbacks(operation);
    }
    return calls;
}

// Runs the Qt event loop until done() or the time is up; true when done.
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

inline SimControl::AnySeq anySeq(std::initializer_list<CORBA::Any> values)
{
    SimControl::AnySeq seq;
    seq.length(static_cast<CORBA::ULong>(values.size()));
    CORBA::ULong i = 0;
    for (const CORBA::Any& v : values)
        seq[i++] = v;
    return seq;
}

inline CORBA::Any anyText(const char* s)
{
    CORBA::Any a;
    a <<= s;
    return a;
}

// A server object of the given interface whose operation answers with no
// result and then calls callbackOperation (callbackArgs) on the reference in
// argument argIndex.
inline CORBA::Object_ptr scriptedObject(const char* repositoryId, const char* operation, CORBA::Long argIndex,
                                        const char* callbackOperation, const SimControl::AnySeq& callbackArgs)
{
    control()->setResult("", operation, CORBA::Any(), SimControl::AnySeq());
    control()->setCallback(operation, argIndex, callbackOperation, callbackArgs);
    return control()->makeObject(repositoryId, "cbtest");
}

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override { control()->reset(); }
};

} // namespace cbtest
