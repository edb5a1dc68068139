// One request to the server's translator: the source and destination
// attributes of a mapping operation with their delimiters, the conversion
// check, and the code text of a copy, join, split or submap call.
#pragma once

#include <mapwrightclassicmodel/mapwrightclassicmodel_export.h>

#include <afx/coblist.h>
#include <afx/cstring.h>

#include <functional>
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

// Runs one call to the server for a request: the window side runs it aside
// while its window serves events; without one the call runs in place. False
// when the call was given up (too long, or cancelled), which the runner has
// told the person; the call owns what it touches, as it may run on after.
using ServerCallRunner = std::function<bool(std::function<void()> call)>;

class MAPWRIGHTCLASSICMODEL_EXPORT CTranslationRequest {
public:
    // The version given for every attribute taken from the map.
    static constexpr const char* kDefinitionVersion = "2.0.0";

    // A request on the server's translator; null (with message 310 shown)
    // when there is no server or it has no translator; null without a message
    // when the runner gave the call for the translator up.
    static std::unique_ptr<CTranslationRequest> Create(srvlink::CRZServer* pServer, TranslationPrompt& prompt,
                                                       const ServerCallRunner& run = {});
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
    // or a No to question 351 (data may be lost), or when the runner gave
    // the server's answer up. The questions are asked on the calling thread.
    bool CheckConversion(TranslationPrompt& prompt, const ServerCallRunner& run = {});
    // The translator's text; empty when it produced none (it has reported
    // why) or the runner gave it up. A server exception is shown as one
    // message (kIdsTranslatorFailed). With a runner the request must outlive the call (as
    // GenerateCode keeps it).
    CString Copy(TranslationPrompt& prompt, const ServerCallRunner& run = {});
    CString Join(TranslationPrompt& prompt, const ServerCallRunner& run = {});
    CString Split(TranslationPrompt& prompt, const ServerCallRunner& run = {});
    CString CallSubMap(const CString& name, const CString& type, const CString& condition, TranslationPrompt& prompt,
                       const ServerCallRunner& run = {});

    const CObList& Sources() const { return m_sources; }
    const CObList& Destinations() const { return m_destinations; }

private:
    explicit CTranslationRequest(srvlink::CRZTranslator* pTranslator);
    template <class Call> CString Translate(TranslationPrompt& prompt, const ServerCallRunner& run, Call call);

    srvlink::CRZTranslator* m_pTranslator; // the server's, not owned
    CObList m_sources;                     // CRZBusObjAttr, owned
    CObList m_destinations;                // CRZBusObjAttr, owned
};

// Generates an attribute's code from its operation through the translator:
// kinds 1 to 4 only, every input resolved; a refused conversion clears the
// operation. True when code was produced (the generated flag is then set).
// A translator that answers nothing leaves the code as it was. The server's
// calls go through run when given (false too when it gave one up); the
// questions and messages stay on the calling thread.
MAPWRIGHTCLASSICMODEL_EXPORT bool GenerateCode(CObjMapBODefAttr& attr, srvlink::CRZServer* pServer,
                                               TranslationPrompt& prompt, const ServerCallRunner& run = {});
// The code of a constant for a simple destination attribute; false (with
// message 353) for one that holds a business object. Sets the action text.
// The server's calls go through run when given, as GenerateCode's.
MAPWRIGHTCLASSICMODEL_EXPORT bool SetConstant(CObjMapBODefAttr& attr, const CString& constant,
                                              srvlink::CRZServer* pServer, TranslationPrompt& prompt,
                                              const ServerCallRunner& run = {});

} // namespace mapwrightclassic
