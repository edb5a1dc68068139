// Test hook for message boxes: while a CMessageBoxScript lives, every box is
// recorded instead of shown and answered from a queue of scripted answers
// (the default button once the queue is empty). The previous handler comes
// back when the script is destroyed.
#pragma once

#include <afx/msgbox.h>
#include <platform/platform_export.h>

#include <memory>
#include <vector>

class PLATFORM_EXPORT CMessageBoxScript {
public:
    CMessageBoxScript();
    ~CMessageBoxScript();
    CMessageBoxScript(const CMessageBoxScript&) = delete;
    CMessageBoxScript& operator=(const CMessageBoxScript&) = delete;

    // Queues the answer (IDOK, IDYES...) for the next box.
    void Answer(int nResult);
    // The boxes shown so far, oldest first.
    std::vector<MessageBoxRequest> GetBoxes() const;
    int GetCount() const;
    // Answers queued and not used yet.
    int GetPendingAnswers() const;

private:
    struct State;
    std::shared_ptr<State> m_state; // shared with the installed handler
    MessageBoxHandler m_previous;
};
