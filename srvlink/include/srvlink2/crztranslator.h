// CRZTranslator: the client side of the server's translator, one per server
// session (the session makes it on first use and owns it). The translation
// calls grow here with the map objects.
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/srvlink2_export.h>

#include <IdlStubs.hh>

namespace srvlink2 {

class SRVLINK2_EXPORT CRZTranslator : public CRZObj {
    DECLARE_DYNAMIC(CRZTranslator)
public:
    // Takes over the translator reference.
    CRZTranslator(const char* pszName, CRZServer* pServer, IdlStubs::ITranslator_ptr translator);
    ~CRZTranslator() override;

    IdlStubs::ITranslator_ptr GetTranslator() const { return m_translator.in(); }

private:
    IdlStubs::ITranslator_var m_translator;
};

} // namespace srvlink2
