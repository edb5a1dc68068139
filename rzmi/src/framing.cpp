// Framed messages: header, strict header parsing and the receive loop.
#include <rzmi/framing.h>
#include <rzmi/rzmicancel.h>

#include <win/registry.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr size_t kHeaderSize = 10;
constexpr int kPieceSize = 8192;

// A DWORD value of the RZmi settings key, or the default.
DWORD SettingDword(LPCSTR name, DWORD def)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Orrisant\\RZmi", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return def;
    DWORD type = 0, value = 0, size = sizeof value;
    LONG rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS && type == REG_DWORD ? value : def;
}

} // namespace

IRZmiByteSource::~IRZmiByteSource() = default;

RZmiFrameLimits RZmiFrameLimits::FromSettings()
{
    RZmiFrameLimits limits;
    limits.nMaxBody = SettingDword("MaxMessageSize", limits.nMaxBody);
    limits.nReceiveTimeoutMs = SettingDword("ReceiveTimeout", limits.nReceiveTimeoutMs);
    limits.nReceiveLimitMs = SettingDword("ReceiveLimit", limits.nReceiveLimitMs);
    return limits;
}

std::string RZmiFrameHeader(size_t nLength)
{
    char digits[32];
    int n = std::snprintf(digits, sizeof digits, "%zu", nLength);
    std::string header(digits, static_cast<size_t>(n));
    if (header.size() < kHeaderSize)
        header.append(kHeaderSize - header.size(), ' ');
    return header;
}

std::string RZmiFrame(std::string_view body)
{
    std::string frame = RZmiFrameHeader(body.size());
    frame.append(body);
    return frame;
}

long RZmiParseFrameHeader(std::string_view header, DWORD nMaxBody)
{
    if (header.size() != kHeaderSize || header[0] < '1' || header[0] > '9')
        return -1;
    unsigned long long value = 0;
    size_t i = 0;
    for (; i < kHeaderSize && header[i] >= '0' && header[i] <= '9'; ++i)
        value = value * 10 + static_cast<unsigned>(header[i] - '0');
    for (; i < kHeaderSize; ++i)
        if (header[i] != ' ')
            return -1;
    if (value == 0 || value > nMaxBody)
        return -1;
    return static_cast<long>(value);
}

namespace {

using ReadClock = std::chrono::steady_clock;

// Fills buffer with exactly length bytes, retrying time-outs with growing
// sleeps, until the deadline (when there is one) or a cancel.
bool ReceiveExactly(IRZmiByteSource& source, char* buffer, size_t length, const RZmiFrameLimits& limits,
                    const ReadClock::time_point* pDeadline, RZmiReadOutcome& outcome)
{
    size_t received = 0;
    int failures = 0;
    while (received < length) {
        if (limits.pCancel != nullptr && limits.pCancel->IsCancelled()) {
            outcome.bCancelled = true;
            return false;
        }
        int want = static_cast<int>(std::min<size_t>(kPieceSize, length - received));
        int n = source.ReceiveBytes(buffer + received, want);
        if (n > 0) {
            received += static_cast<size_t>(n);
            continue;
        }
        if (limits.pCancel != nullptr && limits.pCancel->IsCancelled()) {
            outcome.bCancelled = true; // the cancel shut the socket down
            return false;
        }
        if (n == 0 || !source.LastFailureWasTimeout())
            return false; // the peer closed, or the connection failed for good
        ++outcome.nTimeouts;
        ++failures;
        const auto sleep = std::chrono::milliseconds(static_cast<long long>(failures) * limits.nSleepStepMs);
        if (pDeadline != nullptr && ReadClock::now() + sleep >= *pDeadline) {
            outcome.bGaveUp = true;
            return false;
        }
        if (limits.pCancel != nullptr) {
            if (!limits.pCancel->Sleep(static_cast<DWORD>(sleep.count()))) {
                outcome.bCancelled = true;
                return false;
            }
        } else {
            std::this_thread::sleep_for(sleep);
        }
        if (failures >= limits.nRetries) {
            outcome.bGaveUp = true;
            return false;
        }
    }
    return true;
}

} // namespace

long RZmiReadFrame(IRZmiByteSource& source, std::string& body, const RZmiFrameLimits& limits, RZmiReadOutcome* pOutcome)
{
    RZmiReadOutcome outcome;
    if (pOutcome == nullptr)
        pOutcome = &outcome;
    *pOutcome = RZmiReadOutcome();
    const ReadClock::time_point deadline = ReadClock::now() + std::chrono::milliseconds(limits.nReceiveLimitMs);
    const ReadClock::time_point* pDeadline = limits.nReceiveLimitMs != 0 ? &deadline : nullptr;
    body.clear();
    char header[kHeaderSize];
    if (!ReceiveExactly(source, header, kHeaderSize, limits, pDeadline, *pOutcome))
        return -1;
    long length = RZmiParseFrameHeader(std::string_view(header, kHeaderSize), limits.nMaxBody);
    if (length <= 0)
        return -1;
    // Grow with what actually arrives, so a peer that announces much and
    // sends little costs little memory.
    constexpr size_t kStep = 1 << 20;
    size_t total = static_cast<size_t>(length);
    while (body.size() < total) {
        size_t start = body.size();
        size_t piece = std::min(kStep, total - start);
        body.resize(start + piece);
        if (!ReceiveExactly(source, body.data() + start, piece, limits, pDeadline, *pOutcome)) {
            body.clear();
            return -1;
        }
    }
    return length;
}
