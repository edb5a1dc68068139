/*
 * Lets the framework create the document through its runtime class.
 */
#include <relkeeperapp/crkpdoc.h>

namespace relkeeper {

IMPLEMENT_DYNCREATE(CRKPDoc, CDocument)

CRKPDoc::CRKPDoc() = default;
CRKPDoc::~CRKPDoc() = default;

} // namespace relkeeper
