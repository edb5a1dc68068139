// CRZTranslator: the client side of the server's translator, one per server
// session (the session makes it on first use and owns it). It turns a map
// tool's lists of source and destination attributes (CRZBusObjAttr with
// their CRZDelimiter) into the translator's attribute sequences, runs the
// standard transformations (copy, split, join, calling a sub-map) and asks
// how well one attribute type converts to another.
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/objref.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/cstring.h>

#include <IdlStubsFwd.hh>

#include <memory>

class CObList;

namespace srvlink2 {

class SRVLINK2_EXPORT CRZTranslator : public CRZObj {
    DECLARE_DYNAMIC(CRZTranslator)
public:
    // Takes over the translator reference.
    CRZTranslator(const char* pszName, CRZServer* pServer, IdlStubs::ITranslator_ptr translator);
    ~CRZTranslator() override;

    IdlStubs::ITranslator_ptr GetTranslator() const { return m_translator.in(); }

    // The translator's conversion level of the two types. Not guarded:
    // every exception reaches the caller; 0 without a translator.
    int ConversionLevel(CString strSourceType, CString strDestinationType);

    // The lists hold CRZBusObjAttr pointers that the caller keeps. A CORBA
    // system exception or a server error is displayed and gives an empty
    // text; a server exception reaches the caller.
    CString CallSubMap(const CObList* pSource, const CObList* pDestination, CString strFirst, CString strSecond,
                       CString strThird);
    CString Icopy(const CObList* pSource, const CObList* pDestination);
    CString Isplit(const CObList* pSource, const CObList* pDestination);
    CString Ijoin(const CObList* pSource, const CObList* pDestination);

    // The sequences of the last call.
    const IdlStubs::TranslatorBOAttrArray& GetSourceAttrs() const { return *m_sourceAttrs; }
    const IdlStubs::TranslatorBOAttrArray& GetDestinationAttrs() const { return *m_destinationAttrs; }

private:
    void CreateIdlBOAttrArrays(const CObList* pSource, const CObList* pDestination);
    static void CreateIdlDelimiterArray(IdlStubs::DelimiterArray& target, CObList* pDelimiters);
    // Builds the sequences and runs call on the translator under the display
    // guard.
    template <class Call> CString Translate(const CObList* pSource, const CObList* pDestination, Call call);

    ObjRef<IdlStubs::ITranslator_ptr> m_translator;
    std::unique_ptr<IdlStubs::TranslatorBOAttrArray> m_sourceAttrs;      // always set
    std::unique_ptr<IdlStubs::TranslatorBOAttrArray> m_destinationAttrs; // always set
};

} // namespace srvlink2
