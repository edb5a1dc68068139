/*
 * Supplies the current time from a replaceable source, or from the system clock while none is set.
 */
#include <afx/clock.h>

#include <mutex>
#include <utility>

namespace {

std::mutex& SourceMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<time_t()>& Source()
{
    static std::function<time_t()> source;
    return source;
}

} // namespace

void AfxSetCurrentTimeSource(std::function<time_t()> source)
{
    std::lock_guard lock(SourceMutex());
    Source() = std::move(source);
}

void AfxResetCurrentTimeSource()
{
    AfxSetCurrentTimeSource(nullptr);
}

time_t AfxGetCurrentTime()
{
    // Copied under the lock but called outside it, so a source may itself replace the source
    // without a deadlock.
    std::function<time_t()> source;
    {
        std::lock_guard lock(SourceMutex());
        source = Source();
    }
    return source ? source() : std::time(nullptr);
}
