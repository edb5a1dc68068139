// Threads: exit codes, suspended starts, thread handles as wait objects and
// CWinThread's life cycle.
#include <win/thread.h>

#include <gtest/gtest.h>

#include <atomic>

#include <unistd.h>

namespace {

constexpr DWORD kThreadWaitBound = 5000;

// Shared between a test and its thread, which gets only a pointer to it, so it must outlive the
// thread.
struct Gate {
    // Manual reset, so a gate opened before the thread reaches its wait still lets it through.
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<DWORD> seenThreadId{0};
    std::atomic<int> runs{0};
    // Not atomic: set it before the thread is created.
    DWORD exitCode = 0;
    ~Gate() { CloseHandle(go); }
};

DWORD WaitThenReturn(LPVOID param)
{
    auto* gate = static_cast<Gate*>(param);
    gate->seenThreadId = GetCurrentThreadId();
    ++gate->runs;
    // The wait result is ignored, so a gate that is never opened delays the end by 5 s but does
    // not change the exit code.
    WaitForSingleObject(gate->go, kThreadWaitBound);
    return gate->exitCode;
}

TEST(Thread, ExitCodeAndHandleSignalledAtTheEnd)
{
    Gate gate;
    gate.exitCode = 42;
    DWORD tid = 0;
    HANDLE thread = CreateThread(nullptr, 0, WaitThenReturn, &gate, 0, &tid);
    ASSERT_NE(nullptr, thread);
    EXPECT_NE(0u, tid);
    EXPECT_NE(GetCurrentThreadId(), tid);
    EXPECT_EQ(tid, GetThreadId(thread));

    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    // The closed gate keeps the thread alive here, so this cannot race with its end.
    EXPECT_EQ(static_cast<DWORD>(STILL_ACTIVE), code);
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(thread, 20));

    SetEvent(gate.go);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, kThreadWaitBound));
    // A finished thread acts like a manual-reset event: waiting does not use up the signal.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 0)); // stays signalled
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(42u, code);
    EXPECT_EQ(tid, gate.seenThreadId.load());
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(Thread, SuspendedThreadWaitsForResume)
{
    Gate gate;
    // Opens the gate in advance, so the suspended start is the only thing holding the thread back.
    SetEvent(gate.go);
    HANDLE thread = CreateThread(nullptr, 64 * 1024, WaitThenReturn, &gate, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(nullptr, thread);
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(thread, 30));
    EXPECT_EQ(0, gate.runs.load());
    // Returns the suspend count before the call: 1 for the suspended thread, and 0 further down,
    // where it has already ended.
    EXPECT_EQ(1u, ResumeThread(thread));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, kThreadWaitBound));
    EXPECT_EQ(1, gate.runs.load());
    EXPECT_EQ(0u, ResumeThread(thread));
    CloseHandle(thread);
}

TEST(Thread, WaitForAllOfSeveralThreads)
{
    Gate gates[3];
    HANDLE threads[3];
    for (int i = 0; i < 3; ++i) {
        gates[i].exitCode = static_cast<DWORD>(i + 1);
        threads[i] = CreateThread(nullptr, 0, WaitThenReturn, &gates[i], 0, nullptr);
        ASSERT_NE(nullptr, threads[i]);
    }
    // Only the middle thread can finish, which makes index 1 the one possible result. The other
    // two still block the wait-all that follows.
    SetEvent(gates[1].go);
    EXPECT_EQ(WAIT_OBJECT_0 + 1, WaitForMultipleObjects(3, threads, FALSE, kThreadWaitBound));
    EXPECT_EQ(WAIT_TIMEOUT, WaitForMultipleObjects(3, threads, TRUE, 20));
    SetEvent(gates[0].go);
    SetEvent(gates[2].go);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(3, threads, TRUE, kThreadWaitBound));
    for (int i = 0; i < 3; ++i) {
        DWORD code = 0;
        GetExitCodeThread(threads[i], &code);
        // The codes 1, 2 and 3 differ, so a mix-up between handles would show.
        EXPECT_EQ(static_cast<DWORD>(i + 1), code);
        CloseHandle(threads[i]);
    }
}

TEST(Thread, PriorityIsAcceptedAndRemembered)
{
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL));
    EXPECT_EQ(THREAD_PRIORITY_BELOW_NORMAL, GetThreadPriority(GetCurrentThread()));
    // Puts the priority back, as later tests in the process may run on this same thread.
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL));
    EXPECT_FALSE(SetThreadPriority(reinterpret_cast<HANDLE>(0x4444), THREAD_PRIORITY_HIGHEST));
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

struct WorkerState {
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<CWinThread*> seen{nullptr};
    std::atomic<int> priority{0};
    ~WorkerState() { CloseHandle(release); }
};

UINT Worker(LPVOID param)
{
    auto* state = static_cast<WorkerState*>(param);
    // Records which thread object the framework reports from inside the worker, to be compared
    // with the one AfxBeginThread returned.
    state->seen = AfxGetThread();
    state->priority = GetThreadPriority(GetCurrentThread());
    WaitForSingleObject(state->release, kThreadWaitBound);
    return 7;
}

TEST(Thread, AfxBeginThreadWithoutAutoDelete)
{
    WorkerState state;
    // Starts suspended so that auto-delete can be switched off before the thread runs. Otherwise
    // the object could delete itself while the test still reads its handle.
    CWinThread* thread = AfxBeginThread(Worker, &state, THREAD_PRIORITY_LOWEST, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, thread);
    thread->m_bAutoDelete = FALSE;
    EXPECT_NE(0u, thread->m_nThreadID);
    EXPECT_EQ(THREAD_PRIORITY_LOWEST, thread->GetThreadPriority());
    EXPECT_EQ(1u, thread->ResumeThread());
    SetEvent(state.release);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread->m_hThread, kThreadWaitBound));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(*thread, &code));
    EXPECT_EQ(7u, code);
    EXPECT_EQ(thread, state.seen.load());
    EXPECT_EQ(THREAD_PRIORITY_LOWEST, state.priority.load()); // set before it started
    // With auto-delete off the caller owns the object, and may delete it here because the wait has
    // shown that the thread ended.
    delete thread;
}

// A derived thread as a window layer would write one; it reports what ran
// and its own deletion.
struct LifeCycleLog {
    HANDLE deleted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> runResult{0};
    ~LifeCycleLog() { CloseHandle(deleted); }
};

// Signals the log from its destructor, so the test can observe the deletion without touching the
// object. The log is held by reference and has to outlive the thread.
class LifeCycleThread : public CWinThread {
public:
    explicit LifeCycleThread(LifeCycleLog& log) : m_log(log) {}
    ~LifeCycleThread() override { SetEvent(m_log.deleted); }
    // TRUE lets the thread go on into Run; a failed InitInstance would skip it.
    BOOL InitInstance() override { return TRUE; }
    int Run() override
    {
        // The virtual call reaches the override below, giving 11 + 100 = 111.
        m_log.runResult = 11 + ExitInstance();
        return m_log.runResult;
    }
    int ExitInstance() override { return 100; }

private:
    LifeCycleLog& m_log;
};

TEST(Thread, AutoDeletedDerivedThreadRunsItsLifeCycle)
{
    LifeCycleLog log;
    auto* thread = new LifeCycleThread(log);
    ASSERT_TRUE(thread->CreateThread(CREATE_SUSPENDED));
    EXPECT_NE(0u, thread->m_nThreadID);
    // Last use of the pointer: once resumed, the thread may delete its object at any moment. The
    // test therefore waits on the log's event and not on the thread's own handle.
    thread->ResumeThread();
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(log.deleted, kThreadWaitBound));
    EXPECT_EQ(111, log.runResult.load());

    // The base class alone ends at once: InitInstance fails, ExitInstance gives 0.
    CWinThread plain;
    // The object lives on the stack, so it must not delete itself.
    plain.m_bAutoDelete = FALSE;
    ASSERT_TRUE(plain.CreateThread());
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(plain, kThreadWaitBound));
    // Starts at 99 so that the 0 checked below has to come from the call.
    DWORD code = 99;
    GetExitCodeThread(plain, &code);
    EXPECT_EQ(0u, code);
}

} // namespace
