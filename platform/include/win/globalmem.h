// Global memory handles: blocks handed between parts of a program (the
// clipboard, drag and drop, records built for another window) by handle.
// A handle is locked to reach its bytes; GMEM_MOVEABLE and GMEM_FIXED are
// alike here (a block never moves), and the lock count is kept so that
// unbalanced locks show.
#pragma once

#include <platform/platform_export.h>
#include <win/wintypes.h>

#include <cstddef>

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// A new block of dwBytes (zero-filled with GMEM_ZEROINIT); null when the
// memory cannot be had.
PLATFORM_EXPORT HGLOBAL GlobalAlloc(UINT uFlags, std::size_t dwBytes);
// The block's bytes, counting one lock; null for a null or unknown handle.
PLATFORM_EXPORT void* GlobalLock(HGLOBAL hMem);
// Drops one lock; FALSE once no lock is left.
PLATFORM_EXPORT BOOL GlobalUnlock(HGLOBAL hMem);
// The block's size in bytes; 0 for a null or unknown handle.
PLATFORM_EXPORT std::size_t GlobalSize(HGLOBAL hMem);
// Frees the block; null on success, the handle itself when it is unknown.
PLATFORM_EXPORT HGLOBAL GlobalFree(HGLOBAL hMem);
