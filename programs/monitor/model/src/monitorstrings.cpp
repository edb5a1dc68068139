// The texts of the Monitor's object model, by string number.
#include "monitorstrings.h"

#include <iterator>

namespace monitor {
namespace {

// One row ties a number to its text. A text with %s or %d is a format string, so the arguments
// must follow the order in the text.
struct Text {
    unsigned id;
    const char* text;
};

// 63414 and 63416 stop after an opening quote: the code that shows them has to add the server's
// name and the closing quote.
constexpr Text kTexts[] = {
    {61449, "Cannot open the image list file "},
    {63301, "."},
    {63302, "Image List"},
    {63303, "Cannot load the bitmap "},
    {63304, "."},
    {63305, "Image List"},
    {63380, "Server Connection"},
    {63414, "Cannot find the server '"},
    {63415, "Check that the server runs and that the Naming Service can be reached."},
    {63416, "Cannot open a session with the server '"},
    {63417, "%s %s cannot work with the server '%s' of version %s."},
    {63418, "The server session could not be closed."},
    {63419, "The server references could not be released."},
    {63421, "A state notice could not be applied."},
    {63422, "The connection with the server '%s' has been lost."},
    {63423, "Server Error"},
    {63434, "The connector '%s' is not running."},
    {63436, "An operation is already running on this collaboration."},
    {63437, "%d events are queued for this collaboration. Stop it anyway?"},
    {63537, "Agent running"},
    {63538, "Agent paused"},
    {63539, "Agent not reachable"},
    {63540, "Agent stopped"},
    {63541, "Server Not Found"},
};

} // namespace

// Walks the table from the top, so the rows need no order, and of two rows with the same id the
// first would win.
CString MonitorString(unsigned id)
{
    for (const Text& t : kTexts)
        if (t.id == id)
            return t.text;
    return CString();
}

} // namespace monitor
