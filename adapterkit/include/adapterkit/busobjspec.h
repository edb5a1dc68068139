// BusObjSpec: the type of a business object (name, version, application
// text, attribute descriptors, accepted verbs and the connector's handler).
#pragma once

#include <adapterkit/boattrtype.h>
#include <adapterkit/ptrset.h>

#include <vector>

class BOHandlerCPP;
class StringMessage;

// A verb entry of a spec: the verb and its application text (owned copies).
class ADAPTERKIT_EXPORT charStr {
public:
    charStr(const char* verb, const char* appText);
    charStr(const charStr&) = delete;
    charStr& operator=(const charStr&) = delete;
    ~charStr();
    const char* getVerb() const { return m_verb; }
    const char* getAppText() const { return m_appText; }

private:
    char* m_verb;
    char* m_appText;
};

class ADAPTERKIT_EXPORT BusObjSpec {
public:
    BusObjSpec();
    BusObjSpec(const BusObjSpec& other); // a deep copy (descriptors and verb entries)
    BusObjSpec& operator=(const BusObjSpec& other);
    // Reads a spec record from the message's current token onward. A record
    // that ends early or holds impossible counts leaves a spec without a name.
    explicit BusObjSpec(StringMessage& message);
    ~BusObjSpec();

    const char* getName() const { return m_name; }
    const char* getAppText() const { return m_appText; }
    int getAttributeCount() const { return m_attrCount; }
    const QvVersion* getVersion() const { return m_version; }
    const QvVersion* getMyVer() const { return m_version; }
    BOHandlerCPP* getMyBOHandler() const { return m_handler; }
    PtrSet<charStr>* getVerbsListSet() const { return m_verbs; }
    BOAttrType* getAttrList() const { return m_attrs; }
    BOAttrType* getAttributeList() const { return m_attrs; }

    BOAttrType* getAttribute(int index) const; // null outside 0..count-1
    BOAttrType* getAttribute(const char* name) const;
    int getAttributeIndex(const char* name) const;

    bool isVerbSupported(const char* verb) const; // true for a null verb
    const char* getVerbAppText(const char* verb) const;
    // The spec owns the entries it holds; removing hands an entry back.
    void addVerbsList(charStr* entry);
    void removeVerbsList(charStr* entry);
    // Verb entries in the order they were added.
    const std::vector<charStr*>& verbsInOrder() const { return m_verbOrder; }

    // Builders: the object spec takes over the heap texts, the new[] descriptor
    // array and the heap version; the handler is not owned.
    void setName(char* name);
    void setAppText(char* appText);
    void setAttrCount(int count) { m_attrCount = count; }
    void setAttrList(BOAttrType* attrs);
    void setMyVer(QvVersion* version);
    void setMyBOHandler(BOHandlerCPP* handler) { m_handler = handler; }

    // Refused setters: the object spec stays unchanged and message 54 is logged.
    BOAttrType* setAttribute(BOAttrType* attr, int index);
    BOAttrType* setAttribute(const char* name, const char* typeName, int index);
    int setAttributeCount(int count);
    void setAttributeList(BOAttrType* attr);

    bool equals(const BusObjSpec*) const { return false; }

    // A new spec record that the caller destroys.
    StringMessage* toStringMessage() const;
    void writeTo(StringMessage& message) const;

private:
    void release();
    void copyFrom(const BusObjSpec& other);
    bool readFrom(StringMessage& message);

    char* m_name = nullptr;
    int m_attrCount = 0;
    char* m_appText = nullptr;
    PtrSet<charStr>* m_verbs = nullptr;
    BOHandlerCPP* m_handler = nullptr;
    QvVersion* m_version = nullptr;
    BOAttrType* m_attrs = nullptr;
    std::vector<charStr*> m_verbOrder;
};
