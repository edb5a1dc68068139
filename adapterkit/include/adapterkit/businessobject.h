// BusinessObject: one instance of a spec - verb, locale, delta flag and one
// value per attribute. Simple attributes hold owned native texts (or the
// ignore/blank markers), object attributes a child BusinessObject
// (cardinality "1") or a BusObjContainer (cardinality "n"). The object owns
// its texts, children and containers. Texts read from a record are kept
// together in one block of the object rather than one allocation each.
#pragma once

#include <adapterkit/busobjspec.h>

#include <cstddef>

class BusObjContainer;
class ReturnStatusDescriptor;
class StringMessage;

class ADAPTERKIT_EXPORT BusinessObject {
public:
    static void* const IgnoreValue; // null: not set
    static char* const BlankValue;  // the one shared empty text: set to nothing
    static const char* const CREATE_VERB;
    static const char* const UPDATE_VERB;
    static const char* const DELETE_VERB;
    static void* getIgnoreValue() { return IgnoreValue; }
    static char* getBlankValue() { return BlankValue; }
    static bool isIgnoreValue(const void* v) { return v == nullptr; }
    static bool isBlankValue(const void* v);

    explicit BusinessObject(const char* specName);
    BusinessObject(const char* specName, const char* locale);
    BusinessObject(const char* specName, const QvVersion& version);
    // Reads a business object record from the message's current token onward.
    explicit BusinessObject(StringMessage& message);
    BusinessObject(const BusinessObject&) = delete;
    BusinessObject& operator=(const BusinessObject&) = delete;
    virtual ~BusinessObject();
    // The objects of a record being read come, with their containers and
    // texts, from the chunks of one arena that go back as a whole; others
    // from the C heap.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* p) noexcept;

    const char* getName() const;
    const QvVersion* getVersion() const;
    BusObjSpec* getSpecFor() const { return m_spec; }
    BusObjSpec* getTheSpec() const { return m_spec; }
    void setTheSpec(BusObjSpec* spec) { m_spec = spec; }
    const char* getVerb() const { return m_verb; }
    const char* getAppVerb() const { return m_appVerb; }
    void setAppVerb(const char* verb);
    const char* getLocale() const { return m_locale; }
    const char* setLocale(const char* locale);
    BusinessObject* getParent() const { return m_parent; }
    void setParent(BusinessObject* parent) { m_parent = parent; }
    void removeParent() { m_parent = nullptr; }
    bool isDelta() const { return m_delta; }
    void setDelta(bool delta) { m_delta = delta; }
    void* getContext() const { return m_context; }
    void setContext(void* context) { m_context = context; }
    int getAttrCount() const;
    void** getAttrValues() const { return m_values; }
    void** getValues() const { return m_values; }
    void setValues(void** values); // adopts a new[] array of getAttrCount() slots
    BOAttrType* getAttrDesc(int index) const;
    BOAttrType* getAttrDesc(const char* name) const;
    const char* getAttrName(int index) const;
    int getAttrType(int index) const;
    int getAttrType(const char* name) const;

    void* getAttrValue(int index) const; // message 73 and null outside 0..count-1
    void* getAttrValue(const char* name) const;
    bool setAttrValue(int index, void* value, int typeNum);
    bool setAttrValue(const char* name, void* value, int typeNum);
    bool setVerb(const char* verb); // a verb the object spec lacks is refused (message 62)

    bool isBlank(int index) const;
    bool isBlank(const char* name) const;
    bool isIgnore(int index) const;
    bool isIgnore(const char* name) const;
    const char* getDefaultAttrValue(int index) const;
    const char* getDefaultAttrValue(const char* name) const;
    // A new child of the attribute's type, or a new[] text buffer of maximum length + 1.
    void* makeNewAttrObject(int index) const;
    void* makeNewAttrObject(const char* name) const;

    void setAttrValues(void** values);
    int copy(BusinessObject* target) const;
    BusinessObject* clone() const; // the caller owns the clone
    int dump(char* buffer, int size) const;
    int equalsContent(const BusinessObject* other) const; // 0 equal, -1 not
    bool equalPKeys(const BusinessObject* other) const;
    bool initAndValidateAttributes();
    void setDefaultAttrValues();
    void setDefaultAttrValues(int count, bool flag);
    void updateRandomizedKeyValues();
    void setObjectEventIds() { setObjectEventIdValues(0); }
    void setObjectEventIdValues(int index);
    void resetVerb(const char* verb);

    void createActionObject(BusinessObject* old);
    void actionObjectMethod(BusinessObject* old) { createActionObject(old); }
    int createActionObjectFromDelta(BusinessObject* delta);
    int createAfterImageFromDelta(BusinessObject* delta);

    virtual int doVerbFor(ReturnStatusDescriptor* status);

    StringMessage* toStringMessage() const;
    StringMessage* toStringMessageParentAndKeys() const;
    // Appends this object's record to `message` (children spliced in).
    void writeTo(StringMessage& message) const;

protected:
    BusinessObject();
    void construct(const char* specName, const char* locale, const char* versionText);
    // Reads a record; false when the record is malformed or ends early.
    // `sibling`: the type definition the previous object of the same container
    // was read with, taken again for a record of the same name without a
    // directory lookup.
    bool readFrom(StringMessage& message, int depth, BusObjSpec* sibling = nullptr);
    // `textBytes`, when given, gains the bytes of each text read plus one.
    bool readValues(StringMessage& message, void** values, size_t* lengths, bool withDeltaFields, int depth,
                    size_t* textBytes = nullptr);
    void writeValues(StringMessage& message, void** values, bool withContainerDelta) const;
    bool storeValue(void** values, int index, void* value, int typeNum);
    void freeValues(void** values) const;
    void copyValuesFrom(void** target, void* const* source) const;
    bool equalValues(void* const* a, void* const* b, int last) const;
    void clearObject();
    // The texts a read left pointing into the message (the simple values of
    // `values`; verb and locale with `withVerbAndLocale`) copied, each ended
    // by NUL, into one new block of this object. `lengths` holds their bytes:
    // verb, locale, then one per attribute. `values` must have been empty
    // before the read. With `withSlots` the block also takes a copy of the
    // slots, which is returned; otherwise `values` is. `textBytes`: what
    // readValues counted for the attributes' texts, when it counted them.
    void** keepReadTexts(void** values, const size_t* lengths, bool withVerbAndLocale, bool withSlots,
                         const size_t* textBytes = nullptr);
    // True when `p` lies in one of this object's blocks (freed with it).
    bool inBlock(const void* p) const;
    // Free an owned text or values array unless it lies in one of this object's blocks.
    void releaseText(char* text) const;
    void releaseValues(void** values) const;

    struct TextBlock;

    char* m_verb = nullptr;
    char* m_locale = nullptr;
    char* m_appVerb = nullptr;
    void** m_values = nullptr;
    BusinessObject* m_parent = nullptr;
    BusObjSpec* m_spec = nullptr;
    void* m_context = nullptr;
    TextBlock* m_textBlocks = nullptr;
    bool m_delta = false;

    friend class BusObjContainer;
    friend class TransactionBusinessObject;
};
