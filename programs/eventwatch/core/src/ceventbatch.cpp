/*
 * Walks the selected grid rows in order, makes one call per row that qualifies and returns one
 * flag per shown event. The hooks decide what is done and what the person is asked; call must be
 * set, the others may be empty.
 */
#include <eventwatchcore/ceventbatch.h>

namespace eventwatch {

std::vector<bool> CEventBatch::Run(const std::vector<unsigned int>& rows, int nShown, const Hooks& hooks)
{
    std::vector<bool> done(static_cast<size_t>(nShown > 0 ? nShown : 0), false);
    const size_t total = rows.size();
    for (size_t passed = 0; passed < total; ++passed) {
        const unsigned int row = rows[passed];
        // Rows count from 1 with the header as 0, so row 3 is index 2.
        if (row == 0 || row > done.size())
            continue;
        const int index = static_cast<int>(row - 1);
        // The done check keeps a row selected twice from being sent again after it succeeded.
        if (done[static_cast<size_t>(index)] || (hooks.applies && !hooks.applies(index)))
            continue;
        // The percentage counts rows already passed: four rows report 0, 25, 50 and 75.
        if (hooks.progress && !hooks.progress(static_cast<int>(passed * 100 / total), index))
            break;
        CString error;
        const Outcome outcome = hooks.call(index, error);
        if (outcome == Outcome::Done) {
            done[static_cast<size_t>(index)] = true;
            continue;
        }
        if (outcome == Outcome::Stop)
            break;
        // Asking makes sense only while selected rows remain, even if those would be skipped.
        if (passed + 1 < total) {
            if (!hooks.askGoOn || !hooks.askGoOn(error))
                break;
        } else if (hooks.tellFailure) {
            hooks.tellFailure(error);
        }
    }
    return done;
}

} // namespace eventwatch
