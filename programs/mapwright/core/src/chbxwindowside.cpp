/*
 * Keeps the process-wide window side in an atomic pointer; while none is set, callers share one
 * static default object, so the reference is valid.
 */
#include <mapwrightcore/chbxwindowside.h>

#include <atomic>

namespace mapwright {

namespace {

std::atomic<CHBXWindowSide*> g_pSide{nullptr};

} // namespace

CHBXWindowSide::~CHBXWindowSide() = default;

void SetHBXWindowSide(CHBXWindowSide* pSide)
{
    g_pSide = pSide;
}

CHBXWindowSide& GetHBXWindowSide()
{
    static CHBXWindowSide s_headless;
    CHBXWindowSide* pSide = g_pSide;
    return pSide != nullptr ? *pSide : s_headless;
}

} // namespace mapwright
