// Test business objects of a map's definitions: the BusObjSpec registered
// from a definition, the recognition of a business object's string form by its
// type, the instances the test run takes, and the ".bo" files that hold
// them.
#pragma once

#include <mapwrightclassicdebug/mapwrightclassicdebug_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class BusinessObject;

namespace srvlink {
class CRZBusObjDef;
class CRZServer;
} // namespace srvlink

namespace mapwrightclassic {

class CObjMapBODef;

// The type number of an attribute's type text, compared exactly ("Boolean"
// 1 ... "LongText" 7; anything else, a contained business object, 0).
MAPWRIGHTCLASSICDEBUG_EXPORT int BusObjTypeNumber(const CString& type);

// What the BusObjSpec of a definition's test business objects is made of: the
// definition's name and version, each attribute's name, type, default and
// cardinality, and its verbs' names.
struct SpecSource {
    struct Attr {
        CString name;
        CString type;
        CString defaultValue;
        CString cardinality;
    };
    CString name;
    CString version;
    std::vector<Attr> attrs;
    std::vector<CString> verbs;
};

// A definition's spec source read aside. The call writes only here; the
// window reads it once the call has ended (bEnded), never for a call it
// gave up.
struct SpecRead {
    SpecSource source;
    bool bEnded = false;
    // The server did not answer in time, or could not be reached.
    bool bSilent = false;
    // The server's refusal (no definition of that name...): the parts it
    // should have given stay empty.
    CString refusal;
};

// The definition's spec source. The parts it holds already (read before,
// or a definition of no server) are taken from it here; when it is bound
// to a server definition whose attributes or verbs it has not read yet,
// the returned call, for a thread of its own, reads those from the server
// into *pRead through references of its own (each call bounded by
// nTimeoutMs), touching neither the definition nor its server: a call
// given up may end after both are gone. An empty call when nothing is
// asked of the server (pRead->bEnded is set then).
MAPWRIGHTCLASSICDEBUG_EXPORT std::function<void()>
ReadSpecSource(srvlink::CRZBusObjDef& def, const std::shared_ptr<SpecRead>& pRead, unsigned long nTimeoutMs);
// Registers the source's BusObjSpec with the process-wide directory, unless
// a spec of that name is there already, which stays in force. True when the
// directory holds one of that name afterwards.
MAPWRIGHTCLASSICDEBUG_EXPORT bool RegisterBusObjSpec(const SpecSource& source);
// Whether the directory holds a spec of that name.
MAPWRIGHTCLASSICDEBUG_EXPORT bool IsBusObjSpecRegistered(const CString& name);

// Registers a spec of the definition (its attributes, asked again with
// reload when there are none; its verbs) with the process-wide directory,
// unless the directory holds a spec of that name already, which stays in
// force. True when the directory holds one of that name afterwards.
MAPWRIGHTCLASSICDEBUG_EXPORT bool RegisterBusObjSpec(srvlink::CRZBusObjDef& def);

// True when the string form's record kind is "BusinessObject" and its type
// field (after the form version) is typeName exactly.
MAPWRIGHTCLASSICDEBUG_EXPORT bool IsBusinessObjectText(const CString& text, const CString& typeName);

// The string form of an object (empty when it cannot be made).
MAPWRIGHTCLASSICDEBUG_EXPORT CString StringFormOf(const BusinessObject& object);

// The test business objects of the definitions of one map, owned here.
class MAPWRIGHTCLASSICDEBUG_EXPORT CTestObjects {
public:
    CTestObjects();
    ~CTestObjects();
    CTestObjects(const CTestObjects&) = delete;
    CTestObjects& operator=(const CTestObjects&) = delete;

    // The definition's test object; with bCreate a missing one is made
    // (its BusObjSpec registered first), with that BusObjSpec's first verb
    // and its default values. Null when there is none (or no BusObjSpec).
    BusinessObject* Get(CObjMapBODef& def, bool bCreate);
    // Replaces the test object by the one the string form holds, when it
    // is a business object of the definition's type with a BusObjSpec; otherwise
    // null and the old object stays.
    BusinessObject* Replace(CObjMapBODef& def, const CString& stringForm);
    void Forget(const CObjMapBODef& def);
    // Every test object goes (the map whose definitions they belong to goes).
    void Clear();
    // Whether a test object is kept under that definition's address (the
    // address only compared, never read).
    bool Holds(const CObjMapBODef* pDef) const { return m_objects.count(pDef) != 0; }

private:
    std::map<const CObjMapBODef*, std::unique_ptr<BusinessObject>> m_objects;
};

// ".bo" files, each written through a temporary file renamed over the old
// one: a file is there whole or not at all. 0 or an errno value.
// The test-run dialog's file: the plain string form.
MAPWRIGHTCLASSICDEBUG_EXPORT int SaveStringFormFile(const CString& path, const CString& stringForm);
// The test business object editor's file: the server formatter's text of
// the object's string form; EIO when the formatter answered nothing.
MAPWRIGHTCLASSICDEBUG_EXPORT int SaveTestObjectFile(srvlink::CRZServer& server, const BusinessObject& object,
                                                    const CString& path);
// Reads an editor's file back: its text through the server formatter's load
// direction, then the definition's test object replaced by it. Null when it
// failed, the old object kept: *pServerError holds the server's text when
// the formatter refused or could not be reached (shown under caption
// 33685), else the text was no business object of the definition's type
// (show kIdsNotATestObject).
MAPWRIGHTCLASSICDEBUG_EXPORT BusinessObject* LoadTestObjectFile(srvlink::CRZServer& server, CTestObjects& objects,
                                                                CObjMapBODef& def, const CString& path,
                                                                CString* pServerError = nullptr);
// The message of a file that holds no business object of the type.
inline constexpr UINT kIdsNotATestObject = 381;

// The file's bytes, whole.
MAPWRIGHTCLASSICDEBUG_EXPORT bool ReadWholeFile(const CString& path, CString& text);

} // namespace mapwrightclassic
