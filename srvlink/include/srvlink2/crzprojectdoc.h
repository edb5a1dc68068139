// CProjectDOM: the project document, an XML document of the suite whose
// root element is Project, printed with the project DTD.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <utils/ztdomdocbase.h>

namespace srvlink2 {

class SRVLINK2_EXPORT CProjectDOM : public ZTDOMDocBase {
public:
    CProjectDOM() = default;
    ~CProjectDOM() override;
    // The internal DOCTYPE block of project documents.
    CString GetDTD() override;
};

} // namespace srvlink2
