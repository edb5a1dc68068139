// Find by business object: the participant business object editor in search
// mode for the one selected participant; the participants of its role whose
// values agree on the attributes the person chose there, listed in the
// found-instances window.
#pragma once

#include <relkeeperapp/relkeeperapp_export.h>

class CWnd;

namespace relkeeper {

class CDlgInstsFound;
class CRKPView;

// The found-instances window it opened (it deletes itself when closed);
// null when there was nothing to search from (the view busy or not
// retrieved, not exactly one participant item selected, or one without a
// business object), the person cancelled the editor, or the window could not
// open (told in a box).
RELKEEPERAPP_EXPORT CDlgInstsFound* FindInstancesByBusinessObject(CRKPView& view, CWnd* pParent);

} // namespace relkeeper
