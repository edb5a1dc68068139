// One request to the server's translator: the source and destination
// attributes of a mapping operation with their delimiters, the conversion
// check, and the code text of a copy, join, split or submap call.
#pragma once

#include <mapwrightclassicmodel/mapwrightclassicmodel_export.h>

#include <afx/coblist.h>
#include <afx/cstring.h>

#include <memory>

namespace srvlink {
class CRZServer;
class CRZTranslator;
} // namespace srvlink

namespace mapwrightclassic {

class CObjMapBODefAttr;

// How a request talks to the person: a message with OK, a question with Yes
// and No (the window side shows them; tests script them).
class MAPWRIGHTCLASSICMODEL_EXPORT TranslationPrompt {
public:
    virtual ~TranslationPrompt() = default;
    virtual void Show(UINT nMessageId, const CString& text) = 0;
    virtual bool AskYesNo(UINT nMessageId, const CString& text) = 0;
};

class MAPWRIGHTCLASSICMODEL_EXPORT CTranslationRequest {
public:
    // The version given for every attribute taken from the map.
    static constexpr const char* kDefinitionVersion = "2.0.0";

    // A request on the server's translator; null (with message 310 shown)
    // when there is no server or it has no translator.
    static std::unique_ptr<CTranslationRequest> Create(srvlink::CRZServer* pServer, TranslationPrompt& prompt);
    ~CTranslationRequest();
    CTranslationRequest(const CTranslationRequest&) = delete;
    CTranslationRequest& operator=(const CTranslationRequest&) = delete;

    // One delimiter per character of the leading texts (position 1, or the
    // position given) and of the trailing texts (position 2, or the one
    // given); one empty delimiter when there is none.
    void AddAttribute(const CString& boName, const CString& defName, const CString& defVersion, const CString& attrName,
                      const CString& type, bool bDestination, const CString& leading, const CString& trailing,
                      int nPosition);
    // An attribute of the map, by the parts of its path with the type.
    void AddRowAttribute(const CObjMapBODefAttr& attr, bool bDestination, const CString& leading,
                         const CString& trailing, int nPosition, bool bIndexMarks);

    // False after message 352 (a source cannot become a destination type)
    // or a No to question 351 (data may be lost).
    bool CheckConversion(TranslationPrompt& prompt);
    // The translator's text; empty when it produced none (it has reported
    // why). A server exception is shown as one message (372).
    CString Copy(TranslationPrompt& prompt);
    CString Join(TranslationPrompt& prompt);
    CString Split(TranslationPrompt& prompt);
    CString CallSubMap(const CString& name, const CString& type, const CString& condition, TranslationPrompt& prompt);

    const CObList& Sources() const { return m_sources; }
    const CObList& Destinations() const { return m_destinations; }

private:
    explicit CTranslationRequest(srvlink::CRZTranslator* pTranslator);
    template <class Call> CString Translate(TranslationPrompt& prompt, Call call);

    srvlink::CRZTranslator* m_pTranslator; // the server's, not owned
    CObList m_sources;                     // CRZBusObjAttr, owned
    CObList m_destinations;                // CRZBusObjAttr, owned
};

// Generates an attribute's code from its operation through the translator:
// kinds 1 to 4 only, every input resolved; a refused conversion clears the
// operation. True when code was produced (the generated flag is then set).
// A translator that answers nothing leaves the code as it was.
MAPWRIGHTCLASSICMODEL_EXPORT bool GenerateCode(CObjMapBODefAttr& attr, srvlink::CRZServer* pServer,
                                               TranslationPrompt& prompt);
// The code of a constant for a simple destination attribute; false (with
// message 353) for one that holds a business object. Sets the action text.
MAPWRIGHTCLASSICMODEL_EXPORT bool SetConstant(CObjMapBODefAttr& attr, const CString& constant,
                                              srvlink::CRZServer* pServer, TranslationPrompt& prompt);

} // namespace mapwrightclassic
