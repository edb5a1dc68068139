// Framing: the 10-byte header, strict header parsing and the receive loop
// (pieces, closed peers, time-outs with growing sleeps, size limit).
#include <rzmi/framing.h>
#include <rzmi/rzmicancel.h>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <thread>

namespace {

// Hands out scripted pieces; an empty piece is a time-out, the end is a close.
class ScriptedSource : public IRZmiByteSource {
public:
    explicit ScriptedSource(std::deque<std::string> pieces) : m_pieces(std::move(pieces)) {}
    int ReceiveBytes(char* buffer, int length) override
    {
        ++calls;
        maxAsked = std::max(maxAsked, length);
        if (m_pieces.empty()) {
            m_timeout = false;
            return 0;
        }
        std::string& front = m_pieces.front();
        if (front.empty()) {
            m_pieces.pop_front();
            m_timeout = true;
            return -1;
        }
        int n = std::min(length, static_cast<int>(front.size()));
        front.copy(buffer, static_cast<size_t>(n));
        front.erase(0, static_cast<size_t>(n));
        if (front.empty())
            m_pieces.pop_front();
        return n;
    }
    bool LastFailureWasTimeout() const override { return m_timeout; }
    int calls = 0;
    int maxAsked = 0;

private:
    std::deque<std::string> m_pieces;
    bool m_timeout = false;
};

RZmiFrameLimits Fast()
{
    RZmiFrameLimits limits;
    limits.nMaxBody = 1000;
    limits.nRetries = 3;
    limits.nSleepStepMs = 1;
    return limits;
}

TEST(Framing, HeaderIsLengthPaddedWithBlanks)
{
    EXPECT_EQ(RZmiFrameHeader(37), "37        ");
    EXPECT_EQ(RZmiFrameHeader(1), "1         ");
    EXPECT_EQ(RZmiFrameHeader(1234567890), "1234567890");
    EXPECT_EQ(RZmiFrame(std::string(37, 'a')), "37        " + std::string(37, 'a'));
}

TEST(Framing, HeaderParsingIsStrict)
{
    struct Case {
        const char* header;
        DWORD max;
        long expected;
    };
    const Case cases[] = {
        {"37        ", 1000, 37},
        {"1000      ", 1000, 1000},
        {"1001      ", 1000, -1},        // above the limit
        {"9999999999", 0xFFFFFFFFu, -1}, // above any DWORD limit
        {"          ", 1000, -1},        // ten blanks
        {"0         ", 1000, -1},        // zero
        {"012       ", 1000, -1},        // leading zero
        {" 12       ", 1000, -1},        // leading blank
        {"-5        ", 1000, -1},        // sign
        {"+5        ", 1000, -1},
        {"12a       ", 1000, -1},  // non-digit
        {"12 3      ", 1000, -1},  // digits after the padding
        {"12\t       ", 1000, -1}, // other white space
        {"12", 1000, -1},          // short header
    };
    for (const Case& c : cases)
        EXPECT_EQ(RZmiParseFrameHeader(c.header, c.max), c.expected) << '"' << c.header << '"';
}

TEST(Framing, BodyInThreePiecesIsAssembledInOrder)
{
    ScriptedSource source({"1", "1        ", "hello", " wo", "rld"});
    std::string body;
    EXPECT_EQ(RZmiReadFrame(source, body, Fast()), 11);
    EXPECT_EQ(body, "hello world");
}

TEST(Framing, LargeBodyIsReadInPiecesOfAtMost8192)
{
    std::string big(20000, 'x');
    ScriptedSource source({RZmiFrame(big)});
    RZmiFrameLimits limits = Fast();
    limits.nMaxBody = 1 << 20;
    std::string body;
    EXPECT_EQ(RZmiReadFrame(source, body, limits), 20000);
    EXPECT_EQ(body, big);
    EXPECT_LE(source.maxAsked, 8192);
}

TEST(Framing, FailedReceives)
{
    struct Case {
        const char* name;
        std::deque<std::string> pieces;
    };
    const Case cases[] = {
        {"closed before the header", {}},
        {"closed inside the header", {"12  "}},
        {"closed mid-body", {"10        ", "hello"}},
        {"blank header", {"          hello"}},
        {"zero header", {"0         "}},
        {"over the limit", {"1001      ", std::string(1001, 'x')}},
        {"non-digit header", {"abc       hello"}},
        {"stalls after half the body", {"10        ", "hello", "", "", "", "", "world"}},
    };
    for (const Case& c : cases) {
        ScriptedSource source(c.pieces);
        std::string body = "stale";
        EXPECT_EQ(RZmiReadFrame(source, body, Fast()), -1) << c.name;
        EXPECT_TRUE(body.empty()) << c.name;
    }
}

TEST(Framing, TimeoutsAreRetriedWithGrowingSleeps)
{
    // Two time-outs (sleeps of 20 and 40 ms) then the rest of the body.
    ScriptedSource source({"10        ", "hello", "", "", "world"});
    RZmiFrameLimits limits = Fast();
    limits.nSleepStepMs = 20;
    std::string body;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RZmiReadFrame(source, body, limits), 10);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(body, "helloworld");
    EXPECT_GE(elapsed, std::chrono::milliseconds(60));
    EXPECT_LT(elapsed, std::chrono::milliseconds(2000));
}

// A peer that never sends: every receive waits a little and times out.
class SilentSource : public IRZmiByteSource {
public:
    int ReceiveBytes(char*, int) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return -1;
    }
    bool LastFailureWasTimeout() const override { return true; }
};

TEST(Framing, ASilentPeerIsGivenUpAtTheLimitOrWhenCancelled)
{
    // The retry schedule of the settings (51 sleeps growing by 100 ms, over
    // two minutes), cut short by the receive's limit or by a cancel from
    // another thread; the retries alone end a shorter schedule.
    struct Case {
        const char* name;
        int nRetries;
        DWORD nLimitMs;
        int nCancelAfterMs; // -1: no cancel
        bool bCancelled;
        bool bGaveUp;
        int nMaxMs;
    };
    const Case cases[] = {
        {"limit", 51, 500, -1, false, true, 3000},
        {"cancel", 51, 0, 300, true, false, 3000},
        {"retries", 3, 0, -1, false, true, 3000},
    };
    for (const Case& c : cases) {
        SilentSource source;
        CRZmiCancel cancel;
        RZmiFrameLimits limits;
        limits.nRetries = c.nRetries;
        limits.nReceiveLimitMs = c.nLimitMs;
        limits.pCancel = &cancel;
        std::thread canceller;
        if (c.nCancelAfterMs >= 0)
            canceller = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.nCancelAfterMs));
                cancel.Cancel();
            });
        std::string body;
        RZmiReadOutcome outcome;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(RZmiReadFrame(source, body, limits, &outcome), -1) << c.name;
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (canceller.joinable())
            canceller.join();
        EXPECT_EQ(outcome.bCancelled, c.bCancelled) << c.name;
        EXPECT_EQ(outcome.bGaveUp, c.bGaveUp) << c.name;
        EXPECT_GT(outcome.nTimeouts, 0) << c.name;
        EXPECT_LT(elapsed, std::chrono::milliseconds(c.nMaxMs)) << c.name;
    }
}

TEST(Framing, DefaultsFollowTheSettings)
{
    RZmiFrameLimits limits = RZmiFrameLimits::FromSettings();
    EXPECT_EQ(limits.nMaxBody, 64u * 1024u * 1024u);
    EXPECT_EQ(limits.nRetries, 51);
    EXPECT_EQ(limits.nSleepStepMs, 100u);
    // The bound holds the whole schedule of 51 receive time-outs and their sleeps.
    EXPECT_GE(limits.nReceiveLimitMs, 51u * limits.nReceiveTimeoutMs + 100u * 51u * 52u / 2u);
}

} // namespace
