#include <suiteconsolewatch/cconsolewatch.h>

#include <srvlink2/ztcommsexception.h>
#include <srvlink2/ztsysdesk.h>
#include <suiteprogramcore/canswerwatch.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

namespace suite {

CConsoleWatch::CConsoleWatch() = default;

CConsoleWatch::~CConsoleWatch()
{
    Stop();
}

bool CConsoleWatch::Start(Handler onChange, Timing timing)
{
    // Only a console reached through the bridge is watched.
    if (m_pWatch != nullptr || !srvlink2::ztSysdesk::IsStarted())
        return false;
    m_pHandler = std::make_shared<Handler>(std::move(onChange));
    auto tell = [weak = std::weak_ptr<Handler>(m_pHandler)](bool bAnswering) {
        // The bridge hears it at once, on the watch thread: calls fail at
        // once from now on (and those under way stop waiting), or go to the
        // console again.
        srvlink2::ztSysdesk::SetConsoleSilent(!bAnswering);
        QCoreApplication* pApp = QCoreApplication::instance();
        if (pApp == nullptr)
            return;
        QMetaObject::invokeMethod(
            pApp,
            [weak, bAnswering] {
                const std::shared_ptr<Handler> pHandler = weak.lock();
                if (pHandler == nullptr)
                    return;
                if (bAnswering) {
                    // Back: the connection and the notice window's
                    // registration are made again.
                    try {
                        srvlink2::ztSysdesk::refreshConnection();
                    } catch (srvlink2::ZtCommsException* e) {
                        delete e;
                    } catch (...) {}
                }
                if (*pHandler)
                    (*pHandler)(bAnswering);
            },
            Qt::QueuedConnection);
    };
    m_pWatch = std::make_shared<CAnswerWatch>(
        [] {
            try {
                return srvlink2::ztSysdesk::ProbeConnection();
            } catch (srvlink2::ZtCommsException* e) {
                delete e;
            } catch (...) {}
            return false;
        },
        std::move(tell), CAnswerWatch::Timing{timing.interval, timing.answer, timing.stopWait});
    return true;
}

bool CConsoleWatch::Start()
{
    return Start([this](bool bAnswering) {
        if (m_onChange)
            m_onChange(bAnswering);
    });
}

void CConsoleWatch::Stop()
{
    m_pHandler.reset();
    if (m_pWatch == nullptr)
        return;
    const std::shared_ptr<CAnswerWatch> pWatch = std::move(m_pWatch);
    pWatch->Stop();
    // Unwatched, the console is no longer known silent: a call waits for it
    // (bounded) again.
    srvlink2::ztSysdesk::SetConsoleSilent(false);
}

} // namespace suite
