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
                return srvlink2::ztSysdesk::isConnected();
            } catch (srvlink2::ZtCommsException* e) {
                delete e;
            } catch (...) {}
            return false;
        },
        std::move(tell), CAnswerWatch::Timing{timing.interval, timing.answer, timing.stopWait});
    return true;
}

void CConsoleWatch::Stop()
{
    m_pHandler.reset();
    if (m_pWatch == nullptr)
        return;
    const std::shared_ptr<CAnswerWatch> pWatch = std::move(m_pWatch);
    pWatch->Stop();
}

} // namespace suite
