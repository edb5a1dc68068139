// The collaboration statistics' figures from one poll to the next: the
// rate of the last minute, the scales of the graph as samples come and go,
// the mean service time, a negative queue; the text of a start time.
#include <monitorapp/cstatviews.h>
#include <monitorapp/formatuptime.h>

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

#include <string>

namespace {

using monitor::CollaborationStatistics;
using monitor::DlgCOState;
using monitor::SumEvents;

CollaborationStatistics Poll(long long nProcessed, long long nTime, long long nQueued = 0, long long nExecution = 0)
{
    CollaborationStatistics f;
    f.nProcessed = nProcessed;
    f.nCurrentTime = nTime;
    f.nQueued = nQueued;
    f.nExecutionTime = nExecution;
    f.nMaxConcurrent = 4;
    f.nPolls = 1;
    return f;
}

TEST(MonitorStatisticsFigures, TheRateCountsTheEventsOfTheLastMinuteOfPollingTime)
{
    SumEvents window;
    window.Add(10, 20000);
    window.Add(5, 20000);
    window.Add(7, 19999);
    EXPECT_EQ(window.Events(), 22); // 59 999 ms: all three
    window.Add(3, 5000);            // past a minute: the oldest goes
    EXPECT_EQ(window.Events(), 15);
    EXPECT_EQ(window.Milliseconds(), 44999);
}

TEST(MonitorStatisticsFigures, MeanServiceTimeQueueAndScales)
{
    DlgCOState view;
    // Nothing processed: no mean service time; a negative queue counts 0.
    view.UpdateFigures(Poll(0, 1000, -3));
    EXPECT_EQ(view.m_strMeanTime, "N/A");
    EXPECT_EQ(view.m_history.back().queued, 0.0);
    EXPECT_EQ(view.m_highestQueue, 1.0);
    EXPECT_EQ(view.m_highestRate, 1.0);
    // 40 events in 8 s of execution: 0.2 s each; 40 events in this minute.
    view.UpdateFigures(Poll(40, 6000, 2, 8000));
    EXPECT_EQ(view.m_strMeanTime, "0.200");
    EXPECT_EQ(view.m_currentRate, 40.0);
    EXPECT_EQ(view.m_highestRate, 40.0);
    EXPECT_EQ(view.m_highestQueue, 2.0);
    // Quiet polls for long after: the rate falls once the minute has passed.
    long long nTime = 6000;
    for (int i = 0; i < 20; ++i)
        view.UpdateFigures(Poll(40, nTime += 5000, 0, 8000));
    EXPECT_EQ(view.m_currentRate, 0.0);
    EXPECT_EQ(view.m_highestRate, 40.0) << "the busy sample is still shown";
    // At most 201 samples; once the busy one scrolls out the scales fall.
    for (int i = 0; i < 200; ++i)
        view.UpdateFigures(Poll(40, nTime += 5000, 0, 8000));
    EXPECT_EQ(view.m_history.size(), static_cast<size_t>(DlgCOState::kMaxSamples));
    EXPECT_EQ(view.m_highestRate, 1.0);
    EXPECT_EQ(view.m_highestQueue, 1.0);
}

TEST(MonitorStatisticsFigures, AStartTimeIsTheLongDateTheTimeAndTheZone)
{
    const std::string day = QLocale().toString(QDate(2026, 12, 19), QLocale::LongFormat).toStdString();
    const struct {
        const char* raw;
        std::string text;
    } cases[] = {
        {"", ""},
        {"yesterday, PST", "yesterday, PST"},
        {"2026-12-19  07:58:12, XYZ", day + " 07:58:12  XYZ"},
        {"2026-12-19 07:58:12", day + " 07:58:12"},
        {"2026-13-40  07:58:12, XYZ", "2026-13-40  07:58:12, XYZ"},
        {"2026-12-19  25:00:00, XYZ", "2026-12-19  25:00:00, XYZ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(monitor::FormatStartTime(c.raw).GetString()), c.text) << c.raw;
}

} // namespace
