// CPortAttribData: what a connection point (port) of a collaboration
// diagram's symbol allows, in both generations of the diagram editor:
// whether links end there, whether it is the point of service links, and
// which kinds of symbol may be the source of a link ending there, with its
// archive form. A program's port attribute (a serial object of its own
// schema) derives from it.
#pragma once

#include <suitecomponentdata/suitecomponentdata_export.h>

#include <afx/cstring.h>

class CArchive;

namespace suite {

class SUITECOMPONENTDATA_EXPORT CPortAttribData {
public:
    // Two flag bytes, then the accepted sources; no version word.
    void SerializeAttrib(CArchive& ar);

    bool m_bIsInput = false;
    bool m_bIsServicePort = false;
    // Blank-separated symbol type texts ("Start Action SubDiagram ..."); empty for other than input ports.
    CString m_strAcceptedSources;
};

} // namespace suite
