// CRKPDoc: Relkeeper's document; it stores nothing in files.
#pragma once

#include <relkeeperapp/relkeeperapp_export.h>

#include <afx/cdocument.h>

namespace relkeeper {

class RELKEEPERAPP_EXPORT CRKPDoc : public CDocument {
    DECLARE_DYNCREATE(CRKPDoc)
public:
    CRKPDoc();
    ~CRKPDoc() override;
};

} // namespace relkeeper
