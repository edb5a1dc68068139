// BOAttrType: one attribute descriptor of a business object spec.
#pragma once

#include <adapterkit/qvversion.h>

// The descriptor holds its texts and version through raw pointers, some owned and some pointing at
// a shared marker. A memberwise copy would leave two descriptors with the same owned text, hence
// the user-defined copy operations and destructor.
class ADAPTERKIT_EXPORT BOAttrType {
public:
    // The values are not given in the class, so code that sees just this header cannot use these
    // names as case labels or array sizes.
    static const int OBJECT;
    static const int BOOLEAN;
    static const int INTEGER;
    static const int FLOAT;
    static const int DOUBLE;
    static const int STRING;
    static const int DATE;
    static const int LONGTEXT;
    static const char* const CARD_SINGLE;   // "1"
    static const char* const CARD_MULTIPLE; // "n"
    static const char* const REL_CONTAIN;   // "Containment"

    BOAttrType();
    BOAttrType(const BOAttrType& other);
    BOAttrType& operator=(const BOAttrType& other);
    ~BOAttrType();

    // 0, or -1 (message 61, nothing stored) for a type number outside 0..7.
    // Texts are copied; the blank marker is kept as that marker.
    int setAttrib(const char* name, int typeNum, const char* typeName, bool isKey, bool isForeignKey, bool isRequired,
                  const char* appText, int maxLength, const char* defaultValue, const char* boVersionText,
                  const char* cardinality, const char* relationType, const char* additionalText = nullptr,
                  bool requiredServerBound = true);

    // The text getters hand out the stored pointer without copying, so callers must not free it or
    // keep it beyond the descriptor's life.
    const char* getName() const { return m_name; }
    int getTypeNum() const { return m_typeNum; }
    const char* getTypeName() const { return m_typeName; }
    bool isKey() const { return m_isKey; }
    bool isForeignKey() const { return m_isForeignKey; }
    bool isRequired() const { return m_isRequired; }
    const char* getAppText() const { return m_appText; }
    int getMaxLength() const { return m_maxLength; }
    const char* getDefault() const { return m_defaultValue; }
    const char* getCardinality() const { return m_cardinality; }
    const char* getRelationType() const { return m_relationType; }
    bool getIsRequiredServerBound() const { return m_requiredServerBound; }
    const char* getAdditionalText() const { return m_additionalText; }
    QvVersion getBOVersion() const;

    bool isType(int n) const { return m_typeNum == n; }
    // Type number 0 is also the member's initial value, so a zero here does not prove that
    // setAttrib has run.
    bool isObjectType() const { return m_typeNum == 0; }
    bool isMultipleCard() const;
    bool hasCardinality(const char* text) const;
    bool hasName(const char* text) const;
    bool hasTypeName(const char* text) const;

private:
    void release();
    void copyFrom(const BOAttrType& other);

    char* m_name = nullptr;
    int m_typeNum = 0;
    char* m_typeName = nullptr;
    bool m_isKey = false;
    bool m_isForeignKey = false;
    bool m_isRequired = false;
    // Null means no text, while the blank marker is one shared empty text that must not be freed.
    // Code that releases this member has to tell the marker from an owned text by its address.
    char* m_appText = nullptr; // owned, the blank marker, or null
    // BusinessObject::makeNewAttrObject sizes text buffers as this plus one, so 80 gives 81
    // characters with the ending NUL.
    int m_maxLength = 0;
    char* m_defaultValue = nullptr; // owned, the blank marker, or null
    char* m_cardinality = nullptr;
    char* m_relationType = nullptr;
    // Matches the default argument of setAttrib, so leaving that argument out keeps the flag true.
    bool m_requiredServerBound = true;
    char* m_additionalText = nullptr; // owned, the blank marker, or null
    QvVersion* m_boVersion = nullptr;
};
