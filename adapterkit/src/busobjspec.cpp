#include <adapterkit/busobjspec.h>
#include <adapterkit/qvmsgformat.h>
#include <adapterkit/stringmessage.h>

#include "akinternal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace {
constexpr const char* kEmptyMarker = "\x05"; // an absent or empty text in a spec record
constexpr const char* kTypeNames[] = {nullptr, "Boolean", "Integer", "Float", "Double", "String", "Date", "LongText"};

const char* MarkEmpty(const char* text)
{
    return text && *text ? text : kEmptyMarker;
}

int TypeNumberOf(const char* typeName)
{
    for (int i = 1; i < 8; ++i) {
        if (std::strcmp(typeName, kTypeNames[i]) == 0)
            return i;
    }
    return 0;
}

// A spec record field taken as a count: decimal digits only, at most `limit`.
bool ReadCount(const char* token, int limit, int& count)
{
    if (!token)
        return false;
    char* end = nullptr;
    const long value = std::strtol(token, &end, 10);
    if (end == token || *end || value < 0 || value > limit)
        return false;
    count = static_cast<int>(value);
    return true;
}
} // namespace

charStr::charStr(const char* verb, const char* appText) : m_verb(akStrDup(verb)), m_appText(akStrDup(appText)) {}

charStr::~charStr()
{
    akFreeText(m_verb);
    akFreeText(m_appText);
}

BusObjSpec::BusObjSpec() : m_verbs(new PtrSet<charStr>(64)) {}

BusObjSpec::BusObjSpec(const BusObjSpec& other) : m_verbs(new PtrSet<charStr>(64))
{
    copyFrom(other);
}

BusObjSpec& BusObjSpec::operator=(const BusObjSpec& other)
{
    if (this != &other) {
        release();
        m_verbs = new PtrSet<charStr>(64);
        copyFrom(other);
    }
    return *this;
}

BusObjSpec::BusObjSpec(StringMessage& message) : m_verbs(new PtrSet<charStr>(64))
{
    if (!readFrom(message)) {
        release();
        m_verbs = new PtrSet<charStr>(64);
    }
}

BusObjSpec::~BusObjSpec()
{
    release();
}

void BusObjSpec::release()
{
    akFreeText(m_name);
    akFreeText(m_appText);
    for (charStr* entry : m_verbOrder)
        delete entry;
    m_verbOrder.clear();
    delete m_verbs;
    delete m_version;
    delete[] m_attrs;
    m_name = m_appText = nullptr;
    m_verbs = nullptr;
    m_version = nullptr;
    m_attrs = nullptr;
    m_attrCount = 0;
    m_handler = nullptr;
}

void BusObjSpec::copyFrom(const BusObjSpec& o)
{
    m_name = akStrDup(o.m_name);
    m_appText = akStrDup(o.m_appText);
    m_attrCount = o.m_attrCount;
    m_handler = o.m_handler;
    m_version = o.m_version ? new QvVersion(*o.m_version) : nullptr;
    if (o.m_attrs && o.m_attrCount > 0) {
        m_attrs = new BOAttrType[static_cast<size_t>(o.m_attrCount)];
        std::copy(o.m_attrs, o.m_attrs + o.m_attrCount, m_attrs);
    }
    for (const charStr* entry : o.m_verbOrder)
        addVerbsList(new charStr(entry->getVerb(), entry->getAppText()));
}

BOAttrType* BusObjSpec::getAttribute(int index) const
{
    if (index < 0 || index >= m_attrCount || !m_attrs)
        return nullptr;
    return &m_attrs[index];
}

BOAttrType* BusObjSpec::getAttribute(const char* name) const
{
    const int index = getAttributeIndex(name);
    if (index < 0) {
        akTrace(5, "Attempt to get nonexistent attribute detected.");
        return nullptr;
    }
    return &m_attrs[index];
}

int BusObjSpec::getAttributeIndex(const char* name) const
{
    if (!name || !m_attrs)
        return -1;
    for (int i = 0; i < m_attrCount; ++i) {
        if (m_attrs[i].hasName(name))
            return i;
    }
    return -1;
}

bool BusObjSpec::isVerbSupported(const char* verb) const
{
    if (!verb)
        return true;
    return std::any_of(m_verbOrder.begin(), m_verbOrder.end(),
                       [verb](const charStr* e) { return e->getVerb() && std::strcmp(e->getVerb(), verb) == 0; });
}

const char* BusObjSpec::getVerbAppText(const char* verb) const
{
    if (!verb)
        return nullptr;
    for (const charStr* e : m_verbOrder) {
        if (e->getVerb() && std::strcmp(e->getVerb(), verb) == 0)
            return e->getAppText();
    }
    return nullptr;
}

void BusObjSpec::addVerbsList(charStr* entry)
{
    if (entry && m_verbs && m_verbs->add(entry) == 0)
        m_verbOrder.push_back(entry);
}

void BusObjSpec::removeVerbsList(charStr* entry)
{
    if (entry && m_verbs && m_verbs->remove(entry))
        m_verbOrder.erase(std::remove(m_verbOrder.begin(), m_verbOrder.end(), entry), m_verbOrder.end());
}

void BusObjSpec::setName(char* name)
{
    if (name != m_name) {
        akFreeText(m_name);
        m_name = name;
    }
}

void BusObjSpec::setAppText(char* appText)
{
    if (appText != m_appText) {
        akFreeText(m_appText);
        m_appText = appText;
    }
}

void BusObjSpec::setAttrList(BOAttrType* attrs)
{
    if (attrs != m_attrs) {
        delete[] m_attrs;
        m_attrs = attrs;
    }
}

void BusObjSpec::setMyVer(QvVersion* version)
{
    if (version != m_version) {
        delete m_version;
        m_version = version;
    }
}

BOAttrType* BusObjSpec::setAttribute(BOAttrType*, int)
{
    akLog(54, QvMsgFormat::RZD_FATAL, {"BusObjSpec::setAttribute"});
    return nullptr;
}

BOAttrType* BusObjSpec::setAttribute(const char*, const char*, int)
{
    akLog(54, QvMsgFormat::RZD_FATAL, {"BusObjSpec::setAttribute"});
    return nullptr;
}

int BusObjSpec::setAttributeCount(int)
{
    akLog(54, QvMsgFormat::RZD_FATAL, {"BusObjSpec::setAttributeCount"});
    return m_attrCount;
}

void BusObjSpec::setAttributeList(BOAttrType*)
{
    akLog(54, QvMsgFormat::RZD_FATAL, {"BusObjSpec::setAttributeCount"});
}

StringMessage* BusObjSpec::toStringMessage() const
{
    auto message = std::make_unique<StringMessage>();
    writeTo(*message);
    return message.release();
}

void BusObjSpec::writeTo(StringMessage& m) const
{
    const QvVersion version = m_version ? *m_version : QvVersion(0, 0, 0);
    m.appendField("BusObjSpec");
    m.appendField("4.2.0.0");
    m.appendField(m_name);
    m.appendField(version.toString());
    m.appendField(MarkEmpty(m_appText));
    m.appendField(std::to_string(m_attrCount).c_str());
    m.appendField(std::to_string(m_verbOrder.size()).c_str());
    for (int i = 0; i < m_attrCount && m_attrs; ++i) {
        const BOAttrType& a = m_attrs[i];
        const int type = a.getTypeNum();
        m.appendField(a.getName());
        m.appendField(type >= 1 && type <= 7 ? kTypeNames[type] : a.getTypeName());
        m.appendBooleanField(a.isKey() ? 1 : 0);
        m.appendBooleanField(a.isForeignKey() ? 1 : 0);
        m.appendBooleanField(a.isRequired() ? 1 : 0);
        m.appendField(MarkEmpty(a.getAppText()));
        m.appendField(std::to_string(a.getMaxLength()).c_str());
        m.appendField(MarkEmpty(a.getDefault()));
        m.appendField(a.getBOVersion().toString());
        m.appendField(a.getCardinality());
        m.appendField(a.getRelationType());
        m.appendBooleanField(a.getIsRequiredServerBound() ? 1 : 0);
        m.appendField(MarkEmpty(a.getAdditionalText()));
    }
    for (const charStr* verb : m_verbOrder) {
        m.appendField(verb->getVerb());
        m.appendField(MarkEmpty(verb->getAppText()));
    }
}

// Reads the fields of a spec record. The counts are checked against the
// fields the message still holds, so a lying count cannot make the reader
// allocate or loop beyond the text it was given.
bool BusObjSpec::readFrom(StringMessage& m)
{
    if (!m.nextToken() || !m.nextToken()) // "BusObjSpec", "4.2.0.0": not checked
        return false;
    const char* name = m.nextToken();
    const char* version = m.nextToken();
    const char* appText = m.nextToken();
    int attrCount = 0;
    int verbCount = 0;
    if (!name || !version || !appText || !ReadCount(m.nextToken(), 1 << 24, attrCount) ||
        !ReadCount(m.nextToken(), 1 << 24, verbCount))
        return false;
    const long fieldsLeft = m.remainingTokens();
    if (static_cast<long>(attrCount) * 13 + static_cast<long>(verbCount) * 2 > fieldsLeft)
        return false;
    m_name = akStrDup(name);
    m_version = new QvVersion(version);
    m_appText = akStrDup(std::strcmp(appText, kEmptyMarker) == 0 ? "" : appText);
    if (attrCount > 0)
        m_attrs = new BOAttrType[static_cast<size_t>(attrCount)];
    m_attrCount = attrCount;
    auto blankOr = [](const char* text) -> const char* {
        return std::strcmp(text, kEmptyMarker) == 0 ? g_akBlankText : text;
    };
    for (int i = 0; i < attrCount; ++i) {
        const char* f[13];
        for (const char*& field : f)
            field = m.nextToken();
        const char* typeName = f[1];
        const int type = TypeNumberOf(typeName);
        int maxLength = std::atoi(f[6]);
        if (maxLength == 0)
            maxLength = 255;
        const char* cardinality = std::strcmp(f[9], "null") == 0 ? "" : f[9];
        m_attrs[i].setAttrib(f[0], type, typeName, std::strcmp(f[2], "true") == 0, std::strcmp(f[3], "true") == 0,
                             std::strcmp(f[4], "true") == 0, blankOr(f[5]), maxLength, blankOr(f[7]), f[8], cardinality,
                             f[10], blankOr(f[12]), true);
    }
    for (int i = 0; i < verbCount; ++i) {
        const char* verb = m.nextToken();
        const char* verbText = m.nextToken();
        addVerbsList(new charStr(verb, std::strcmp(verbText, kEmptyMarker) == 0 ? "" : verbText));
    }
    return true;
}
