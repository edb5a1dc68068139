// Count-down latch shared by worker threads and one waiting reader.
#include <utils/readerwriter.h>

#include <chrono>
#include <thread>

CReaderWriter::CReaderWriter(long nCount) : m_nFullCount(nCount), m_nRemaining(nCount) {}

CReaderWriter::~CReaderWriter() = default;

void CReaderWriter::Write(long n)
{
    BeginWrite();
    EndWrite(n);
}

void CReaderWriter::BeginWrite()
{
    m_writeLock.lock();
}

void CReaderWriter::EndWrite()
{
    EndWrite(1);
}

void CReaderWriter::EndWrite(long n)
{
    m_writeLock.unlock();
    std::lock_guard<std::mutex> lock(m_countLock);
    m_nRemaining -= n;
    if (m_nRemaining <= 0) {
        // A cycle completed: signal the reader (a second completion before the
        // reader wakes leaves one signal, not two) and start the next cycle.
        m_bReady.store(true);
        m_nRemaining = m_nFullCount;
    }
}

void CReaderWriter::Read()
{
    while (!m_bReady.exchange(false))
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

long CReaderWriter::GetRemainingCount() const
{
    std::lock_guard<std::mutex> lock(m_countLock);
    return m_nRemaining;
}
