// CRKPProgress: where Relkeeper's view shows how far a retrieval or a save
// has come (the main frame's status bar, in its message pane).
#pragma once

#include <afx/cstring.h>

namespace relkeeper {

class CRKPProgress {
public:
    virtual ~CRKPProgress() = default;
    // A bar from 0 to nMax with the text beside it.
    virtual void BeginProgress(const CString& strText, int nMax) = 0;
    virtual void StepProgress(int nBy) = 0;
    virtual void SetProgressPos(int nPos) = 0;
    // The bar goes; the pane shows its idle text again.
    virtual void EndProgress() = 0;
};

} // namespace relkeeper
