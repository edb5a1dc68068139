/*
 * Implements the description of one attribute: its type number, flags and owned copies of its
 * texts. Construction by copy, assignment and destruction all rest on release and copyFrom, and
 * setAttrib follows the same order of freeing first and filling afterwards. The application text,
 * default value and additional text may hold the shared blank marker, which is passed on by
 * address and not duplicated or freed.
 */
#include <adapterkit/boattrtype.h>
#include <adapterkit/qvmsgformat.h>

#include "akinternal.h"

#include <strings.h>

#include <cstring>
#include <string>

const int BOAttrType::OBJECT = 0;
const int BOAttrType::BOOLEAN = 1;
const int BOAttrType::INTEGER = 2;
const int BOAttrType::FLOAT = 3;
const int BOAttrType::DOUBLE = 4;
const int BOAttrType::STRING = 5;
const int BOAttrType::DATE = 6;
const int BOAttrType::LONGTEXT = 7;
const char* const BOAttrType::CARD_SINGLE = "1";
const char* const BOAttrType::CARD_MULTIPLE = "n";
const char* const BOAttrType::REL_CONTAIN = "Containment";

namespace {
// Copies a text that may be the shared blank marker (kept as the marker).
char* CopyMarked(const char* text)
{
    // The address decides, not the content: another empty text is duplicated and does not become
    // the marker.
    if (text == g_akBlankText)
        return g_akBlankText;
    return akStrDup(text);
}

void FreeMarked(char* text)
{
    if (text != g_akBlankText)
        akFreeText(text);
}
} // namespace

BOAttrType::BOAttrType() = default;

BOAttrType::BOAttrType(const BOAttrType& other)
{
    copyFrom(other);
}

BOAttrType& BOAttrType::operator=(const BOAttrType& other)
{
    // Assigning an object to itself would free the texts that copyFrom is about to read.
    if (this != &other) {
        release();
        copyFrom(other);
    }
    return *this;
}

BOAttrType::~BOAttrType()
{
    release();
}

void BOAttrType::release()
{
    akFreeText(m_name);
    akFreeText(m_typeName);
    FreeMarked(m_appText);
    FreeMarked(m_defaultValue);
    akFreeText(m_cardinality);
    akFreeText(m_relationType);
    FreeMarked(m_additionalText);
    delete m_boVersion;
    // Cleared so that a further release finds nulls and not pointers that are already freed.
    m_name = m_typeName = m_appText = m_defaultValue = m_cardinality = m_relationType = m_additionalText = nullptr;
    m_boVersion = nullptr;
}

// Overwrites the pointers without freeing them, so it may run only on a new object or right after
// release.
void BOAttrType::copyFrom(const BOAttrType& o)
{
    m_name = akStrDup(o.m_name);
    m_typeNum = o.m_typeNum;
    m_typeName = akStrDup(o.m_typeName);
    m_isKey = o.m_isKey;
    m_isForeignKey = o.m_isForeignKey;
    m_isRequired = o.m_isRequired;
    m_appText = CopyMarked(o.m_appText);
    m_maxLength = o.m_maxLength;
    m_defaultValue = CopyMarked(o.m_defaultValue);
    m_cardinality = akStrDup(o.m_cardinality);
    m_relationType = akStrDup(o.m_relationType);
    m_requiredServerBound = o.m_requiredServerBound;
    m_additionalText = CopyMarked(o.m_additionalText);
    m_boVersion = o.m_boVersion ? new QvVersion(*o.m_boVersion) : nullptr;
}

int BOAttrType::setAttrib(const char* name, int typeNum, const char* typeName, bool isKey, bool isForeignKey,
                          bool isRequired, const char* appText, int maxLength, const char* defaultValue,
                          const char* boVersionText, const char* cardinality, const char* relationType,
                          const char* additionalText, bool requiredServerBound)
{
    // Checked before release, so a refused type number leaves the attribute as it was. The
    // accepted range 0 to 7 is OBJECT to LONGTEXT.
    if (typeNum < 0 || typeNum > 7) {
        akLogInt(61, QvMsgFormat::RZD_FATAL, typeNum);
        return -1;
    }
    release();
    m_name = akStrDup(name);
    m_typeNum = typeNum;
    m_typeName = akStrDup(typeName);
    m_isKey = isKey;
    m_isForeignKey = isForeignKey;
    m_isRequired = isRequired;
    m_appText = CopyMarked(appText);
    m_maxLength = maxLength;
    m_defaultValue = CopyMarked(defaultValue);
    m_cardinality = akStrDup(cardinality);
    m_relationType = akStrDup(relationType);
    m_additionalText = CopyMarked(additionalText);
    m_requiredServerBound = requiredServerBound;
    m_boVersion = new QvVersion(boVersionText);
    return 0;
}

QvVersion BOAttrType::getBOVersion() const
{
    // The caller gets a copy, and 0.0.0 when the attribute holds no version.
    return m_boVersion ? *m_boVersion : QvVersion(0, 0, 0);
}

// The second character must be the NUL, so "n" is multiple but "n1" is not; a null cardinality
// counts as single.
bool BOAttrType::isMultipleCard() const
{
    // Asked for every object attribute of every record read: "n" or "N" without a call.
    return m_cardinality && (m_cardinality[0] == 'n' || m_cardinality[0] == 'N') && m_cardinality[1] == '\0';
}

bool BOAttrType::hasCardinality(const char* text) const
{
    // Two nulls match and a single null does not. hasTypeName follows the same rule, whereas
    // hasName never matches a null.
    if (!text || !m_cardinality)
        return !text && !m_cardinality;
    return strcasecmp(m_cardinality, text) == 0;
}

bool BOAttrType::hasName(const char* text) const
{
    return text && m_name && std::strcmp(m_name, text) == 0;
}

bool BOAttrType::hasTypeName(const char* text) const
{
    if (!text || !m_typeName)
        return !text && !m_typeName;
    return std::strcmp(m_typeName, text) == 0;
}
