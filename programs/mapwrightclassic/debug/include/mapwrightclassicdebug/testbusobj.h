// Test business objects of a map's definitions: the BusObjSpec registered
// from a definition, the recognition of a business object's string form by its
// type, the instances the test run takes, and the ".bo" files that hold
// them.
#pragma once

#include <mapwrightclassicdebug/mapwrightclassicdebug_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <map>
#include <memory>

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
