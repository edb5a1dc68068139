// CZTUniqID: the identifiers (UIDs) of the components of the open template.
// It remembers every UID in use, refuses duplicates and UIDs outside 1 to
// 32767, and hands out new ones: one above the highest while the template is
// small or densely numbered, else a free UID drawn at random below the
// highest (the gaps a template read again after deletions has).
#pragma once

#include <flowwrightmodel/flowwrightmodel_export.h>

#include <bitset>
#include <random>

namespace flowwright {

class FLOWWRIGHTMODEL_EXPORT CZTUniqID {
public:
    // The highest UID there is.
    static constexpr long kMaxUID = 32767;

    // The random draw is seeded from the process clock.
    CZTUniqID();
    virtual ~CZTUniqID();

    // Records a UID as used; false (after message 33461 or 33462) for a UID
    // outside 1..32767 or one already used.
    bool Register(long nUID);
    // A new UID not yet used, registered already; 0 when every UID is used.
    long NextID();
    bool IsUsed(long nUID) const;
    // Forgets every UID.
    void Reset();

    long GetHighest() const { return m_nHighest; }
    int GetCount() const { return m_nCount; }
    // Seeds the random draw (tests fix the sequence with it).
    void Seed(unsigned int nSeed) { m_random.seed(nSeed); }

private:
    // A free UID below the highest: random draws, then a walk from a random
    // start; 0 when there is none.
    long DrawFree();

    long m_nHighest = 0;
    int m_nCount = 0;
    std::bitset<kMaxUID + 1> m_used;
    std::minstd_rand m_random;
};

} // namespace flowwright
