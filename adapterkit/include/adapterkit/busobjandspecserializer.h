// BusObjAndSpecSerializer: a business object together with every spec it
// reaches, as one "BusObjAndSpec" record of the string form.
#pragma once

#include <adapterkit/adapterkit_export.h>

class BusinessObject;
class BusObjSpec;
class BusObjSpecList;

class ADAPTERKIT_EXPORT BusObjAndSpecSerializer {
public:
    static const char* const BUSOBJANDSPEC;    // "BusObjAndSpec"
    static const char* const specialDelimiter; // the one-character text 0x04
    static const int maxSpecFields;            // spec records one record may carry

    // A new[] native text the caller frees with delete[]; null when it cannot be written.
    static char* serialize(const BusinessObject* object);
    // Enters specs new to the process-wide directory and returns a new object;
    // null for a text that is not a complete, well-formed record.
    static BusinessObject* deSerialize(const char* text);
    static char* serializeParentSpecAndKeys(const BusinessObject* object);
    static BusinessObject* deSerializeParentSpecAndKeys(const char* text);

    // Collects into `list` (which refers to, and never destroys, directory
    // specs) the object's spec and every spec its object attributes reach.
    static void getAllSpecsForBO(const BusinessObject* object, BusObjSpecList& list);
    static void populateAllSpecs(BusObjSpec* spec, BusObjSpecList& list);
};
