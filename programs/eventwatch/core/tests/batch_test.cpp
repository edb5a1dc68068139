// The batch loop of resubmit, discard and cancel: which rows reach the
// server, when the person is asked to go on, and which events are done.
#include <eventwatchcore/ceventbatch.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eventwatch::CEventBatch;
using Outcome = CEventBatch::Outcome;

// One run of the loop: the input first, then what must come out. The selected rows count from 1 as
// in the grid, whereas failing, stopAt and called hold indexes from 0, so row 3 appears there as
// 2. The cases are filled by position, which ties them to the order of these members.
struct BatchCase {
    const char* what;
    std::vector<unsigned int> rows; // selected grid rows in order
    std::vector<bool> waiting;      // the shown events (true: waiting)
    std::vector<int> failing;       // indexes the server refuses
    std::vector<bool> answers;      // the go-on answers in turn
    int stopAt;                     // index whose call stops the loop (-1: none)
    // Expected:
    std::vector<int> called;
    // One flag per shown event in grid order, whatever the order of the selection.
    std::vector<bool> done;
    // Matches the number of answers in each case, so unused answers show up as a difference.
    int asked;
    int told;
};

// In the first case rows 0 and 9 lie outside the three events and row 2 is waiting, which leaves
// indexes 0 and 2. In the case with rows 3 and 1, index 2 succeeds and index 0 fails in last
// position, so the failure is told and no question is asked.
TEST(EventBatch, OnlyTheEventsTheServerTookAreDone)
{
    const BatchCase cases[] = {
        {"waiting events are skipped, the header and rows past the end too",
         {0, 1, 2, 3, 9},
         {false, true, false},
         {},
         {},
         -1,
         {0, 2},
         {true, false, true},
         0,
         0},
        {"a failure asks whether to go on; No ends the loop",
         {1, 2, 3},
         {false, false, false},
         {1},
         {false},
         -1,
         {0, 1},
         {true, false, false},
         1,
         0},
        {"Yes goes on to the rest",
         {1, 2, 3},
         {false, false, false},
         {1},
         {true},
         -1,
         {0, 1, 2},
         {true, false, true},
         1,
         0},
        {"a failure on the last selected row is only told",
         {3, 1},
         {false, false, false},
         {0},
         {},
         -1,
         {2, 0},
         {false, false, true},
         0,
         1},
        {"a call that stops ends the loop without a question",
         {1, 2, 3},
         {false, false, false},
         {},
         {},
         1,
         {0, 1},
         {true, false, false},
         0,
         0},
        {"a selection of waiting events alone calls nothing",
         {1, 2},
         {true, true},
         {},
         {},
         -1,
         {},
         {false, false},
         0,
         0},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for every case, since the hooks below capture these by reference.
        std::vector<int> called;
        int asked = 0;
        int told = 0;
        CEventBatch::Hooks hooks;
        hooks.applies = [&](int i) { return !c.waiting[static_cast<size_t>(i)]; };
        // Doubles as a check: a percentage outside 0 to 99 would end the loop early and leave the
        // list of calls too short.
        hooks.progress = [](int percent, int) { return percent >= 0 && percent < 100; };
        hooks.call = [&](int i, CString& error) {
            // Recorded before the outcome is chosen, so refused and stopping calls are listed too.
            called.push_back(i);
            if (i == c.stopAt)
                return Outcome::Stop;
            for (int f : c.failing)
                if (f == i) {
                    error = "refused";
                    return Outcome::Failed;
                }
            return Outcome::Done;
        };
        hooks.askGoOn = [&](const CString& error) {
            EXPECT_EQ(std::string(error), "refused");
            // The counter picks the answer and counts the question in one step. A question beyond
            // the prepared answers makes at() throw, which fails the test.
            return c.answers.at(static_cast<size_t>(asked++));
        };
        hooks.tellFailure = [&](const CString&) { ++told; };
        // The number of shown events is the size of the waiting list, so that list needs an entry
        // for each event.
        const std::vector<bool> done = CEventBatch::Run(c.rows, static_cast<int>(c.waiting.size()), hooks);
        EXPECT_EQ(called, c.called);
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(told, c.told);
    }
}

TEST(EventBatch, ACancelledStatusWindowStopsBeforeTheNextEvent)
{
    int calls = 0;
    CEventBatch::Hooks hooks;
    // Progress is asked before each call. It agrees at 0 and 1 calls made and refuses at 2, so the
    // third event is not sent.
    hooks.progress = [&](int, int) { return calls < 2; };
    hooks.call = [&](int, CString&) {
        ++calls;
        return Outcome::Done;
    };
    // No applies hook is set, so every row in range qualifies.
    const std::vector<bool> done = CEventBatch::Run({1, 2, 3, 4}, 4, hooks);
    EXPECT_EQ(calls, 2);
    // The two events done before the cancellation keep their flags.
    EXPECT_EQ(done, (std::vector<bool>{true, true, false, false}));
}

} // namespace
