// Object name validation: every kind of repository object has a name rule
// (start character, allowed and forbidden characters, reserved names and a
// maximum length). Rules may borrow values from other rules through "$NAME$"
// references, so the template and map rules extend the base-object rule.
#include <utils/utilfunc.h>
#include <utils/ztutilwinregistry.h>

#include "utilsres.h"
#include "utilsinternal_p.h"
#include "utilsmain_p.h"

#include <afx/cexception.h>
#include <afx/msgbox.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

int CUtilFunc::m_nIgnoreValidation = -1;

namespace {

enum RuleKey { kStart = 0, kValid = 1, kInvalid = 2, kReserved = 3, kMaxLen = 4 };

// References nest at most this deep; deeper chains are treated as broken rules.
constexpr int kMaxReferenceDepth = 8;

#define JAVA_KEYWORDS                                                                                                  \
    "abstract,boolean,do,break,byte,case,catch,char,class,const,continue,default,do,double,else,extends,false,"        \
    "final,finally,float,for,goto,if,implements,import,instanceof,int,interface,long,native,new,null,package,"         \
    "private,protected,public,return,short,static,strictfp,super,switch,synchronized,this,throw,throws,"               \
    "transient,true,try,void,volatile,while"

constexpr ValidateObject kBaseObject = {{
    {"Start Character", "A"},
    {"Valid Characters", "_"},
    {"Invalid Characters", ""},
    {"Reserved Names", "any,none,Any,None,ANY,NONE"},
    {"Max Len", "80"},
}};

constexpr ValidateObject kTemplateObject = {{
    {"Start Character", "$BASEBASEOBJECT$"},
    {"Valid Characters", "$BASEBASEOBJECT$"},
    {"Invalid Characters", "$BASEBASEOBJECT$"},
    {"Reserved Names", "$BASEBASEOBJECT$," JAVA_KEYWORDS},
    {"Max Len", "80"},
}};

constexpr ValidateObject kMapObject = {{
    {"Start Character", "$BASETEMPLATEOBJECT$"},
    {"Valid Characters", "$BASETEMPLATEOBJECT$"},
    {"Invalid Characters", "$BASETEMPLATEOBJECT$"},
    {"Reserved Names", "$BASETEMPLATEOBJECT$"},
    {"Max Len", "80"},
}};

constexpr ValidateObject kServer = {{
    {"Start Character", "AN"},
    {"Valid Characters", "_."},
    {"Invalid Characters", ""},
    {"Reserved Names", "$BASEBASEOBJECT$"},
    {"Max Len", "80"},
}};

constexpr ValidateObject kRelationship = {{
    {"Start Character", "A"},
    {"Valid Characters", ""},
    {"Invalid Characters", ""},
    {"Reserved Names", "$BASEBASEOBJECT$"},
    {"Max Len", "80"},
}};

constexpr ValidateObject kBOAttribute = {{
    {"Start Character", "AN"},
    {"Valid Characters", ""},
    {"Invalid Characters", "[]\"'."},
    {"Reserved Names", "$BASEBASEOBJECT$"},
    {"Max Len", "80"},
}};

constexpr ValidateObject kProperty = {{
    {"Start Character", "A"},
    {"Valid Characters", ""},
    {"Invalid Characters", "'\""},
    {"Reserved Names", "$BASEBASEOBJECT$"},
    {"Max Len", "80"},
}};

constexpr ValidateObject kComment = {{
    {"Start Character", "AN"},
    {"Valid Characters", ""},
    {"Invalid Characters", "'\""},
    {"Reserved Names", ""},
    {"Max Len", "1024"},
}};

#undef JAVA_KEYWORDS

bool IsLetterOrDigit(char c)
{
    return IsAsciiLetter(c) || IsAsciiDigit(c);
}

const ValidateObject* RuleForType(int type)
{
    switch (type) {
    case QVOBJ_SERVER: return &kServer;
    case QVOBJ_FOLDER:
    case QVOBJ_PROJECT:
    case QVOBJ_DB_CONNECTION:
    case QVOBJ_BUSINESS_OBJECT:
    case QVOBJ_COLLABORATION:
    case QVOBJ_CONNECTOR:
    case QVOBJ_CONNECTION_POOL: return &kBaseObject;
    case QVOBJ_COLLAB_TEMPLATE: return &kTemplateObject;
    case QVOBJ_MAP: return &kMapObject;
    case QVOBJ_RELATIONSHIP: return &kRelationship;
    default: return nullptr;
    }
}

void ReportNameProblem(int nShow, CString* pstrError, const CString& strMessage)
{
    if (nShow != 0)
        AfxMessageBox(strMessage, MB_OK);
    if (pstrError != nullptr)
        *pstrError = strMessage;
}

} // namespace

// ---- rules and references -----------------------------------------------------

const ValidateObject* CUtilFunc::GetValidateObject(const char* pszReference)
{
    const CString ref(pszReference);
    if (ref.CompareNoCase("$BASETEMPLATEOBJECT$") == 0)
        return &kTemplateObject;
    if (ref.CompareNoCase("$BASEMAPOBJECT$") == 0)
        return &kMapObject;
    return &kBaseObject;
}

namespace {

// Resolves every "$NAME$" in the value of key nKey of rule; throws on a
// missing value, an unterminated reference or a reference chain too deep.
CString Resolve(const ValidateObject* rule, int nKey, int depth, const ValidateObject* (*lookup)(const char*))
{
    if (rule == nullptr || nKey < 0 || nKey > kReserved || rule->pairs[nKey][1] == nullptr)
        throw std::invalid_argument("name rule has no such value");
    if (depth > kMaxReferenceDepth)
        throw std::runtime_error("name rule references nest too deep");
    const std::string_view value = rule->pairs[nKey][1];
    CString out;
    std::size_t pos = 0;
    while (pos < value.size()) {
        const std::size_t open = value.find('$', pos);
        if (open == std::string_view::npos) {
            out.Append(value.data() + pos, static_cast<int>(value.size() - pos));
            break;
        }
        const std::size_t close = value.find('$', open + 1);
        if (close == std::string_view::npos)
            throw std::invalid_argument("unterminated reference in a name rule");
        out.Append(value.data() + pos, static_cast<int>(open - pos));
        const std::string ref(value.substr(open, close - open + 1));
        out += Resolve(lookup(ref.c_str()), nKey, depth + 1, lookup);
        pos = close + 1;
    }
    return out;
}

} // namespace

CString CUtilFunc::GetString(const ValidateObject* pRule, int nKey)
{
    return Resolve(pRule, nKey, 0, &CUtilFunc::GetValidateObject);
}

// ---- the checks -------------------------------------------------------------------

int CUtilFunc::CheckStartCharacter(const ValidateObject* pRule, const CString& strName, CString& strMessage)
{
    const CString start = GetString(pRule, kStart);
    const char first = strName.IsEmpty() ? '\0' : strName[0];
    UINT nFailure = 0;
    if (start.CompareNoCase("A") == 0) {
        if (!IsAsciiLetter(first))
            nFailure = IDS_NAME_START_LETTER;
    } else if (start.CompareNoCase("AN") == 0) {
        if (!IsLetterOrDigit(first))
            nFailure = IDS_NAME_START_LETTER_OR_DIGIT;
    } else if (start.CompareNoCase("N") == 0) {
        if (!IsAsciiDigit(first))
            nFailure = IDS_NAME_START_DIGIT;
    }
    if (nFailure == 0)
        return 1;
    strMessage = UtilsLoadString(nFailure);
    return 0;
}

int CUtilFunc::CheckValidCharacters(const ValidateObject* pRule, const CString& strName, CString& strMessage)
{
    const CString valid = GetString(pRule, kValid);
    const CString invalid = GetString(pRule, kInvalid);
    for (int i = 0; i < strName.GetLength(); ++i) {
        const char c = strName[i];
        if (IsLetterOrDigit(c))
            continue;
        const bool bad = !valid.IsEmpty() ? valid.Find(c) < 0 : (invalid.IsEmpty() || invalid.Find(c) >= 0);
        if (bad) {
#if SUITE_EARLIER_GENERATION
            // The earlier message: the character between quotes and blanks,
            // then the resource text, which takes no argument.
            strMessage.Format(CString("' %c '") + UtilsLoadString(IDS_NAME_BAD_CHARACTER).Left(512), c);
#else
            strMessage.Format(UtilsLoadString(IDS_NAME_BAD_CHARACTER), c, strName.GetString());
#endif
            return 0;
        }
    }
    return 1;
}

int CUtilFunc::CheckReservedWords(const ValidateObject* pRule, const CString& strName, CString& strMessage)
{
    const CString reserved = GetString(pRule, kReserved);
    int pos = 0;
    for (CString word = reserved.Tokenize(",", pos); pos >= 0; word = reserved.Tokenize(",", pos)) {
        if (word == strName) {
            strMessage.Format(UtilsLoadString(IDS_NAME_RESERVED), strName.GetString());
            return 0;
        }
    }
    return 1;
}

int CUtilFunc::ValidateName1(const ValidateObject* pRule, const char* pszName, int nShow, CString* pstrError)
{
    // A rule that cannot be applied (a broken table, a failed allocation)
    // must not let a name through, so any exception rejects it.
    try {
        if (m_nIgnoreValidation == -1) {
            CZTUtilWinRegistry common;
            m_nIgnoreValidation = common.GetProfileIntA("Preferences", "IgnoreNameValidation", 0);
        }
        if (m_nIgnoreValidation == 1)
            return 1;

        CString strMessage;
        if (pRule == nullptr) {
            ReportNameProblem(nShow, pstrError, UtilsLoadString(IDS_NAME_NO_RULE));
            return 0;
        }
        const CString strName(pszName);
        const int nMaxLen = std::atoi(pRule->pairs[kMaxLen][1]);
        if (strName.GetLength() > nMaxLen) {
            strMessage.Format(UtilsLoadString(IDS_NAME_TOO_LONG), nMaxLen);
            ReportNameProblem(nShow, pstrError, strMessage);
            return 0;
        }
        const std::string& text = strName.str();
        if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 128; })) {
            ReportNameProblem(nShow, pstrError, UtilsLoadString(IDS_NAME_NOT_ASCII));
            return 0;
        }
        if (!CheckStartCharacter(pRule, strName, strMessage) || !CheckValidCharacters(pRule, strName, strMessage) ||
            !CheckReservedWords(pRule, strName, strMessage)) {
            ReportNameProblem(nShow, pstrError, strMessage);
            return 0;
        }
        return 1;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {}
    return 0;
}

int CUtilFunc::ValidateName(_E_QvObjType eType, const char* pszName, int nShow, CString* pstrError)
{
    if (pszName == nullptr || *pszName == '\0') {
        ReportNameProblem(nShow, pstrError, UtilsLoadString(IDS_NAME_EMPTY));
        return 0;
    }
    const ValidateObject* rule = RuleForType(eType);
    if (rule == nullptr)
        return 1; // kinds without a naming rule take any name
    return ValidateName1(rule, pszName, nShow, pstrError);
}

int CUtilFunc::ValidateBOAttribute(const char* pszName, int nShow, CString* pstrError)
{
    return ValidateName1(&kBOAttribute, pszName, nShow, pstrError);
}

int CUtilFunc::ValidateConnectorPropertyName(const char* pszName, int nShow, CString* pstrError)
{
    return ValidateName1(&kProperty, pszName, nShow, pstrError);
}

int CUtilFunc::ValidateTemplatePropertyName(const char* pszName, int nShow, CString* pstrError)
{
    return ValidateName1(&kProperty, pszName, nShow, pstrError);
}

int CUtilFunc::ValidateComments(const char* pszName, int nShow, CString* pstrError)
{
    return ValidateName1(&kComment, pszName, nShow, pstrError);
}

// ---- simple name checks --------------------------------------------------------

namespace {

int CheckIdentifier(const CString& str, bool bLeadingDigit)
{
    if (str.IsEmpty())
        return 1;
    const char first = str[0];
    if (!(IsAsciiLetter(first) || (bLeadingDigit && IsAsciiDigit(first)))) {
        AfxMessageBox(UtilsLoadString(bLeadingDigit ? IDS_NAME_START_LETTER_OR_DIGIT : IDS_NAME_START_LETTER), MB_OK);
        return 0;
    }
    const std::string& s = str.str();
    if (!std::all_of(s.begin(), s.end(), [](char c) { return IsLetterOrDigit(c) || c == '_'; })) {
        AfxMessageBox(UtilsLoadString(IDS_NAME_ALNUM_UNDERSCORE), MB_OK);
        return 0;
    }
    return 1;
}

} // namespace

int CUtilFunc::IsAlphanumeric(const CString& str)
{
    return CheckIdentifier(str, false);
}

#if !SUITE_EARLIER_GENERATION
int CUtilFunc::IsValidTemplateProperty(const CString& str)
{
    return CheckIdentifier(str, true);
}
#endif

int CUtilFunc::is_name_alphanumeric(const CString& str)
{
    const std::string& s = str.str();
    return std::all_of(s.begin(), s.end(), [](char c) { return IsLetterOrDigit(c) || c == '_'; }) ? 1 : 0;
}

int CUtilFunc::is_all_digits(const CString& str)
{
    const std::string& s = str.str();
    return std::all_of(s.begin(), s.end(), IsAsciiDigit) ? 1 : 0;
}

#if !SUITE_EARLIER_GENERATION
unsigned long CUtilFunc::IsValidXmlName(CString str)
{
    str.Trim();
    if (str.IsEmpty())
        return XMLNAME_EMPTY;
    if (!IsAsciiLetter(str[0]))
        return XMLNAME_BAD_START;
    for (int i = 1; i < str.GetLength(); ++i) {
        const char c = str[i];
        if (!IsLetterOrDigit(c) && (c == '\0' || std::strchr(".-_:", c) == nullptr))
            return XMLNAME_BAD_CHARACTER | (static_cast<unsigned long>(i) << 16);
    }
    return XMLNAME_VALID;
}
#endif
