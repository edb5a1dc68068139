// CGatheredBoxes: while one lives, the plain OK boxes the libraries show
// (parse errors, server call failures) are kept instead of shown, so that
// the caller can tell the person about the one failure in one box of its
// own. Questions still reach the person. Made and ended on the window
// thread; gatherings nest.
#pragma once

#include <mapwrightdoc/mapwrightdoc_export.h>

#include <afx/cstring.h>
#include <afx/msgbox.h>

#include <memory>
#include <vector>

namespace mapwright {

class MAPWRIGHTDOC_EXPORT CGatheredBoxes {
public:
    CGatheredBoxes();
    // Shows nothing of what was kept.
    ~CGatheredBoxes();
    CGatheredBoxes(const CGatheredBoxes&) = delete;
    CGatheredBoxes& operator=(const CGatheredBoxes&) = delete;

    // The first text kept, empty when none came.
    CString GetFirst() const;
    // Ends the gathering; what was kept stays unshown (and readable).
    void End();
    // Ends the gathering and shows what was kept after all, each box as it
    // came (for an operation that worked and still had something to say).
    void ShowKept();

private:
    std::shared_ptr<std::vector<MessageBoxRequest>> m_pKept;
    MessageBoxHandler m_previous;
    bool m_bGathering = false;
};

} // namespace mapwright
