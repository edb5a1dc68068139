// The identifier generator of the open template.
#include <flowwrightmodel/cztuniqid.h>

#include "flowwrightmodel_p.h"
#include "flowwrightmodelres.h"

#include <afx/clock.h>
#include <afx/msgbox.h>
#include <utils/afxmessageboxf.h>

namespace flowwright {
namespace {

// Random draws before the walk takes over. More than 40 % of the UIDs below
// the highest are free whenever a draw is made, so 32 draws all miss with a
// chance below 1 in 10^7.
constexpr int kDraws = 32;

} // namespace

CZTUniqID::CZTUniqID() : m_random(static_cast<unsigned int>(AfxGetCurrentTime())) {}

CZTUniqID::~CZTUniqID() = default;

bool CZTUniqID::Register(long nUID)
{
    if (nUID < 1 || nUID > kMaxUID) {
        AfxMessageBoxF(MB_OK, LoadModelString(IDS_UID_OUT_OF_RANGE).GetString(), nUID, kMaxUID);
        return false;
    }
    if (m_used.test(static_cast<size_t>(nUID))) {
        AfxMessageBoxF(MB_OK, LoadModelString(IDS_UID_IN_USE).GetString(), nUID);
        return false;
    }
    m_used.set(static_cast<size_t>(nUID));
    ++m_nCount;
    if (nUID > m_nHighest)
        m_nHighest = nUID;
    return true;
}

long CZTUniqID::NextID()
{
    long nUID = 0;
    const bool bSequential = m_nHighest < 100 || static_cast<double>(m_nCount) / m_nHighest > 0.6;
    if (bSequential && m_nHighest < kMaxUID)
        nUID = m_nHighest + 1;
    else
        nUID = DrawFree(); // also when the sequential step has no room left
    if (nUID == 0)
        return 0;
    Register(nUID);
    return nUID;
}

long CZTUniqID::DrawFree()
{
    if (m_nHighest < 2)
        return 0;
    for (int i = 0; i < kDraws; ++i) {
        const long nCandidate = static_cast<long>(m_random() % static_cast<unsigned long>(m_nHighest));
        if (nCandidate > 0 && !m_used.test(static_cast<size_t>(nCandidate)))
            return nCandidate;
    }
    // Every UID from 1 to highest - 1, once, from a random start.
    const long nSpan = m_nHighest - 1;
    const long nStart = static_cast<long>(m_random() % static_cast<unsigned long>(nSpan));
    for (long i = 0; i < nSpan; ++i) {
        const long nCandidate = 1 + (nStart + i) % nSpan;
        if (!m_used.test(static_cast<size_t>(nCandidate)))
            return nCandidate;
    }
    return 0;
}

bool CZTUniqID::IsUsed(long nUID) const
{
    return nUID >= 1 && nUID <= kMaxUID && m_used.test(static_cast<size_t>(nUID));
}

void CZTUniqID::Reset()
{
    m_used.reset();
    m_nCount = 0;
    m_nHighest = 0;
}

} // namespace flowwright
