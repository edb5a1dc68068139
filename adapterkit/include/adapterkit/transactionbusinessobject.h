// TransactionBusinessObject: a business object with a second value array,
// the reference values it is expected to have before the change.
#pragma once

#include <adapterkit/businessobject.h>

class ADAPTERKIT_EXPORT TransactionBusinessObject : public BusinessObject {
public:
    // Reads a business object record followed by its transaction section.
    explicit TransactionBusinessObject(StringMessage& message);
    ~TransactionBusinessObject() override;

    void* getRefAttrValue(int index) const;
    void* getRefAttrValue(const char* name) const;
    bool setRefAttrValue(int index, void* value, int typeNum);
    bool setRefAttrValue(const char* name, void* value, int typeNum);
    int equalsRefAttrs(const BusinessObject* object) const; // 0 equal, -1 not
    int doVerbFor(ReturnStatusDescriptor* status) override; // the handler's doBestEffort

    StringMessage* toStringMessage() const;        // both records
    StringMessage* toBusinessObjectString() const; // the plain business object record

private:
    bool readSection(StringMessage& message);
    void** m_refValues = nullptr;
};
