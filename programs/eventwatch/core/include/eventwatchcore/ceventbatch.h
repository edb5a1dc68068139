// CEventBatch: the loop the console's resubmit, discard and cancel share,
// without its windows. It goes through the selected rows in their order,
// skips the header, rows past the shown events and events the operation
// does not apply to, asks the server for each of the others, and on a
// failure asks whether to go on while more selected rows follow (the last
// row's failure is only told). Its result marks the shown events the
// server took; only those leave the grid.
#pragma once

#include <eventwatchcore/eventwatchcore_export.h>

#include <afx/cstring.h>

#include <functional>
#include <vector>

namespace eventwatch {

class EVENTWATCHCORE_EXPORT CEventBatch {
public:
    enum class Outcome {
        Done,   // the server took it
        Failed, // refused, with the error text
        Stop,   // the loop ends here (a question cancelled, a failure that asks nothing)
    };
    struct Hooks {
        // Whether the operation applies to the shown event at index.
        std::function<bool(int nIndex)> applies;
        // Before each event: the percentage of selected rows passed; false
        // ends the loop (the status window cancelled or gone).
        std::function<bool(int nPercent, int nIndex)> progress;
        // The server call for the shown event at index.
        std::function<Outcome(int nIndex, CString& strError)> call;
        // A failure while more selected rows follow: true goes on.
        std::function<bool(const CString& strError)> askGoOn;
        // A failure on the last selected row.
        std::function<void(const CString& strError)> tellFailure;
    };

    // rows: the selected grid rows in order (row r shows event r - 1).
    // The result has one flag per shown event: true for those done.
    static std::vector<bool> Run(const std::vector<unsigned int>& rows, int nShown, const Hooks& hooks);
};

} // namespace eventwatch
