// The repository text: its reader and its writer. A text is cut at line
// feeds (runs of them make no lines); every piece taken counts as a line,
// also one that holds only white space and is skipped, so that in a file
// with CR LF line ends the count is the line's number in the file. Every
// value is written on its own line, so that what is written reads back.
#include <bowrightdoc/cboimpexp.h>

#include <bowrightdoc/cbowrighthost.h>

#include "textformat_p.h"

#include <bowrightdocids.h>

#include <srvlink2/agentproperty.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzproperty.h>

#include <utils/resourcedll.h>

#include <afx/cmapstringtoptr.h>

#include <cstring>
#include <memory>

namespace bowright {

using srvlink2::CBODefAttr;
using srvlink2::CBODefAttrArray;
using srvlink2::CBODefVerb;
using srvlink2::CRZBusObjDef;
using srvlink2::CRZProperty;

namespace {

constexpr const char* kWhiteSpace = " \t\r\n\v\f";
constexpr const char* kDefaultValue = "DefaultValue";
constexpr const char* kEnd = "[End]";
constexpr const char* kLineEnd = "\r\n";

// Case counts here, unlike in Is, and whatever follows the prefix is ignored: "[End] x" begins
// with "[End]", while "[end]" does not.
bool BeginsWith(const CString& strLine, const char* pszPrefix)
{
    return std::strncmp(strLine, pszPrefix, std::strlen(pszPrefix)) == 0;
}

bool Is(const CString& strText, const char* pszWord)
{
    return strText.CompareNoCase(pszWord) == 0;
}

// Compared without case. Any other text, the empty one included, counts as the name of a contained
// definition, and WriteAttribute then looks it up in the data manager.
bool IsBasicType(const CString& strType)
{
    for (const char* type : {"Boolean", "Integer", "Float", "Double", "String", "Date", "LongText"})
        if (Is(strType, type))
            return true;
    return false;
}

CString Bool(int bValue)
{
    return bValue ? "true" : "false";
}

// Every white-space character as a blank: a default value stays on its line.
CString OneLine(CString strText)
{
    // strchr also finds the terminating NUL of its search string, so a NUL in the text would count
    // as white space without the second test. NULs are left to OnItsLine, which WriteAttribute
    // applies afterwards.
    for (int i = 0; i < strText.GetLength(); ++i)
        if (std::strchr(kWhiteSpace, strText[i]) != nullptr && strText[i] != '\0')
            strText.SetAt(i, ' ');
    return strText;
}

// A value on its one line: a line break (or a NUL, which would end the text)
// as a blank, so that no text of a value is read as a line of its own.
CString OnItsLine(CString strText)
{
    for (int i = 0; i < strText.GetLength(); ++i)
        if (strText[i] == '\r' || strText[i] == '\n' || strText[i] == '\0')
            strText.SetAt(i, ' ');
    return strText;
}

// The file's name without folder and extension.
CString BaseName(const CString& strPath)
{
    // Without a slash ReverseFind gives -1, so Mid(0) keeps the whole path. "in/Order.txt" gives
    // "Order".
    CString name = strPath.Mid(strPath.ReverseFind('/') + 1);
    // A dot in first place is not taken as the start of an extension: ".txt" stays ".txt" and does
    // not become an empty name.
    const int dot = name.ReverseFind('.');
    return dot > 0 ? name.Left(dot) : name;
}

} // namespace

// These are the lines both readers step over before the first "[BusinessObjectDefinition]".
// ReloadFrom counts on exactly three of them, so a line added here has to be added there too.
const char* const CBOImpExp::HEADER_BLOCK = "[ReposCopy]\r\nVersion = 3.0.0\r\n[End]\r\n";

// --- Lines ---

void CBOImpExp::StartText(const CString& strText)
{
    // Pieces, position and line count start over together, so the same text can be read twice in a
    // row, as ReloadText does.
    m_aPieces.clear();
    m_nNextPiece = 0;
    m_nLine = 0;
    // A text that ends in NUL characters (and white space) ends at the
    // first of them; a NUL with text after it is refused where it is read.
    const char* p = strText;
    int length = strText.GetLength();
    // For "A", NUL, blank, line feed, first is 1 and the scan runs to the end, so the length
    // becomes 1. With a "B" after the NUL the scan stops early, the length stays, and TakePiece
    // raises the error with its line number.
    if (const void* nul = std::memchr(p, '\0', static_cast<std::size_t>(length))) {
        const int first = static_cast<int>(static_cast<const char*>(nul) - p);
        int i = first;
        while (i < length && (p[i] == '\0' || std::strchr(kWhiteSpace, p[i]) != nullptr))
            ++i;
        if (i == length)
            length = first;
    }
    const char* const end = p + length;
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const int n = static_cast<int>((lineEnd != nullptr ? lineEnd : end) - p);
        if (n > 0)
            m_aPieces.emplace_back(p, n);
        p += n;
        if (p < end && *p == '\n')
            ++p;
    }
}

// The caller must have checked that a piece is left. The line is counted before the NUL test, so
// the error names the line that holds the NUL.
CString CBOImpExp::TakePiece()
{
    CString piece = m_aPieces[m_nNextPiece++];
    ++m_nLine;
    if (piece.Find('\0') >= 0)
        Raise(1, m_nLine, FillIn(DllLoadString(IDS_NUL_IN_LINE), {Number(m_nLine)}));
    return piece;
}

// Gives the first line that is not blank, or an empty string when there is none. Trailing blanks
// stay on a line returned from here; if the first piece is blank, NextLine takes over with its own
// trimming.
CString CBOImpExp::FirstLine()
{
    if (m_nNextPiece >= m_aPieces.size())
        return CString();
    CString line = TakePiece();
    line.Remove('\r');
    line.TrimLeft(kWhiteSpace);
    return line.IsEmpty() ? NextLine() : line;
}

// An empty result means the end of the text, since blank lines are skipped. Asking again at the
// end is harmless and gives an empty string again; the callers of the block parsers rely on this.
CString CBOImpExp::NextLine()
{
    while (m_nNextPiece < m_aPieces.size()) {
        CString line = TakePiece();
        line.TrimLeft(kWhiteSpace);
        // A default value keeps its trailing blanks.
        if (BeginsWith(line, kDefaultValue))
            line.TrimRight("\r\n");
        else
            line.TrimRight(kWhiteSpace);
        if (!line.IsEmpty())
            return line;
    }
    return CString();
}

// Cuts at the first "=", so "AppSpecificInfo = a=b" has the key "AppSpecificInfo" and the value
// "a=b". A line without "=" has an empty key, which matches none of the known keys and so ends in
// the caller's error branch.
CString CBOImpExp::GetKey(const CString& strLine)
{
    const int eq = strLine.Find('=');
    if (eq < 0)
        return CString();
    CString key = strLine.Left(eq);
    key.TrimRight(kWhiteSpace);
    return key;
}

// A line without "=" is its own value, so a value alone does not prove that the line was a key
// line; callers test GetKey as well.
CString CBOImpExp::GetValue(const CString& strLine)
{
    const int eq = strLine.Find('=');
    if (eq < 0)
        return strLine;
    CString value = strLine.Mid(eq + 1);
    // Only the one blank the writer puts after "=": the value keeps the rest
    // (a value written right after "=" is kept whole).
    if (BeginsWith(strLine, kDefaultValue))
        return value.Left(1) == " " ? value.Mid(1) : value;
    value.TrimLeft(kWhiteSpace);
    return value;
}

// Does not return: the code is thrown as an unsigned, and line and text wait in m_errorArgument
// for whoever catches it. Code after a call may therefore count on the tested condition.
void CBOImpExp::Raise(unsigned nCode, int nLine, const CString& strText)
{
    m_errorArgument.m_nLine = nLine;
    m_errorArgument.m_strText = strText;
    throw nCode;
}

// --- Reading ---

void CBOImpExp::ParseText(const CString& strText, int /*nFlag*/)
{
    StartText(strText);
    m_pCurrent = nullptr;
    try {
        CString line = FirstLine();
        // A missing header or version is only reported as a result line; the reading goes on.
        const auto warn = [this] {
            m_errorArgument.m_nLine = m_nLine;
            m_errorArgument.m_strText.Empty();
            GetBowrightHost().AddResultLine(DllLoadString(IDS_HEADER_WARNING) + GetErrorText(2), BR_RESULT_NEXT);
        };
        // False for the first definition alone, when there was no header: its line has been taken
        // already and passes whatever it says. An empty text also comes this way, and
        // ParseDefinition then raises 4 because no Name line follows.
        bool checkHeader = true;
        if (!Is(line, "[ReposCopy]")) {
            // No header: the first line is taken as the first definition's.
            warn();
            checkHeader = false;
        } else {
            line = NextLine();
            if (!Is(GetKey(line), "Version") || GetValue(line).IsEmpty())
                warn();
            // One extra line between Version and "[End]" is allowed for: if this line is not the
            // end, the next one is dropped unread in its place.
            line = NextLine();
            if (!BeginsWith(line, kEnd))
                NextLine();
            line = NextLine();
            if (line.IsEmpty())
                Raise(1, m_nLine, DllLoadString(IDS_NOTHING_AFTER_HEADER));
        }
        // ParseDefinition hands back the line after the definition's end, which has to be the next
        // heading. An empty one is the end of the text.
        for (;;) {
            if (checkHeader && !Is(line, "[BusinessObjectDefinition]"))
                Raise(3, m_nLine);
            checkHeader = true;
            line = ParseDefinition();
            if (line.IsEmpty())
                break;
        }
    } catch (unsigned nCode) {
        // The definition m_pCurrent pointed to was freed when the exception left ParseDefinition,
        // so the pointer must not outlive it. m_nLine stays for the report.
        m_pCurrent = nullptr;
        m_aPieces.clear();
        // Code 0 stops the reading without an error. Definitions already in m_aRead are kept.
        if (nCode == 0)
            return;
        throw;
    } catch (const std::exception&) {
        m_pCurrent = nullptr;
        m_aPieces.clear();
        // Other exceptions leave as code 1, so a caller meets them as an unsigned too. A throw
        // from inside a handler is not caught by the handler beside it.
        Raise(1, m_nLine, DllLoadString(IDS_NOTHING_AFTER_HEADER));
    }
    m_aPieces.clear();
}

// Expects the heading to be taken already and the Name line to be next. Reads up to the
// definition's "[End]", puts the finished definition in m_aRead and returns the line that follows,
// empty at the end of the text.
CString CBOImpExp::ParseDefinition()
{
    CString line = NextLine();
    if (line.IsEmpty())
        Raise(4, m_nLine, DllLoadString(IDS_TEXT_ENDS_IN_HEADER));
    const CString name = GetValue(line);
    if (!Is(GetKey(line), "Name") || name.IsEmpty())
        Raise(5, m_nLine);
    // Not registered until the commit: an incomplete one is dropped here.
    std::unique_ptr<CRZBusObjDef> def(m_pDataManager->CreateNewBODef(name));
    m_pCurrent = def.get();
    // Counted as soon as the name is known, so a definition that fails further down is in this
    // count but not in m_aRead.
    ++m_nDefinitionsCounted;
    if (m_bImporting) {
        GetBowrightHost().AddResultLine(DllLoadString(IDS_IMPORTING_DEFINITION) + name, BR_RESULT_NEXT);
        def->SetState(0x100);
        // The file becomes the definition's location only if it bears its name, case included:
        // "in/Order.txt" for "Order", but not for a second definition in the same file.
        if (BaseName(m_strCurrentFile) == name)
            def->SetLocation(m_strCurrentFile);
    }
    bool closed = false;
    for (;;) {
        line = NextLine();
        if (line.IsEmpty())
            break;
        // The block parsers' results are not needed: if the text ended inside a block, the next
        // NextLine is empty again, the loop stops with closed still false, and error 4 is raised
        // with the definition's name.
        if (Is(line, "[Attribute]")) {
            ParseAttribute(def.get());
        } else if (Is(line, "[Property]")) {
            ParseProperty(def.get());
        } else if (Is(line, "[Verb]")) {
            ParseVerb(def.get());
        } else if (BeginsWith(line, kEnd)) {
            closed = true;
            break;
        } else if (line[0] == '[') {
            Raise(6, m_nLine, line);
        } else {
            const CString key = GetKey(line);
            if (Is(key, "Version"))
                def->version(GetValue(line));
            else if (Is(key, "AppSpecificInfo"))
                def->SetAppInfo(GetValue(line));
            else
                Raise(6, m_nLine, line);
        }
    }
    if (!closed)
        Raise(4, m_nLine, name);
    CBODefAttrArray* attrs = def->GetAttrs(0);
    // A definition read without the event id attribute gets one at the end, numbered from 1 like
    // the others: after three attributes it is number 4.
    bool hasEventId = false;
    for (INT_PTR i = 0; i < attrs->GetSize() && !hasEventId; ++i)
        hasEventId = Is(attrs->GetAt(i)->m_strName, CBODefAttr::ATTR_OBJECT_EVENT_ID);
    if (!hasEventId)
        attrs->Add(new CBODefAttr(static_cast<int>(attrs->GetSize()) + 1, CBODefAttr::ATTR_OBJECT_EVENT_ID,
                                  CBODefAttr::ATTR_TYPE_STRING));
    def->SetAttrsLoaded(1);
    def->SetVerbsLoaded(1);
    // Cleared before ownership passes to m_aRead, so m_pCurrent stands only for a definition still
    // being read.
    m_pCurrent = nullptr;
    m_aRead.Add(def.release());
    // Read complete before the next line is taken: an error there leaves it read.
    return NextLine();
}

CString CBOImpExp::ParseAttribute(CRZBusObjDef* pDef)
{
    CString line = NextLine();
    if (!Is(GetKey(line), "Name"))
        Raise(7, m_nLine);
    CBODefAttrArray* attrs = pDef->GetAttrs(0);
    // Added to the definition before its lines are read, and numbered by the array's size, so the
    // first one is 1. The order of the blocks in the text thus becomes the order of the
    // attributes.
    auto* attr = new CBODefAttr(static_cast<int>(attrs->GetSize()) + 1, GetValue(line), "");
    attrs->Add(attr);
    for (;;) {
        line = NextLine();
        if (line.IsEmpty() || Is(line, kEnd))
            return line;
        const CString key = GetKey(line);
        const CString value = GetValue(line);
        if (Is(key, "Type")) {
            attr->m_strType = value;
            // The default read so far is this type's default too.
            if (!attr->m_strDefault.IsEmpty())
                attr->m_typeDefaults[value] = attr->m_strDefault;
            attr->m_bSimpleType = IsBasicType(value) ? 1 : 0;
        } else if (Is(key, "ContainedObjectVersion")) {
            attr->m_strTypeVersion = value;
        } else if (Is(key, "Relationship")) {
            attr->m_strRelationship = value;
        } else if (Is(key, "Cardinality")) {
            // An empty one is as none: the writer writes no line for an empty
            // cardinality, and no line reads as a new attribute's ("1").
            if (!value.IsEmpty())
                attr->m_strCardinality = value;
        } else if (Is(key, "MaxLength")) {
            attr->m_strMaxLength = value;
        } else if (Is(key, "IsKey")) {
            // Whatever is not "true", in any case, reads as 0: "1" and "yes" do too. The two flags
            // below follow the same rule.
            attr->m_bKey = Is(value, "true") ? 1 : 0;
        } else if (Is(key, "IsForeignKey")) {
            attr->m_bForeignKey = Is(value, "true") ? 1 : 0;
        } else if (Is(key, "IsRequired")) {
            attr->m_bRequired = Is(value, "true") ? 1 : 0;
        } else if (Is(key, "AppSpecificInfo")) {
            attr->m_strAppInfo = value;
        } else if (Is(key, kDefaultValue)) {
            attr->m_strDefault = value;
            if (!attr->m_strType.IsEmpty() && IsBasicType(attr->m_strType))
                attr->m_typeDefaults[attr->m_strType] = value;
        } else if (Is(key, "IsRequiredServerBound")) {
            // accepted and not kept
        } else if (Is(key, "Comments")) {
            attr->m_strComments = value;
        } else {
            // Also reached by a line without "=", such as the heading of another block before this
            // one's "[End]"; the key reported is then empty.
            Raise(8, m_nLine, key);
        }
    }
}

// A verb needs a name and may have AppSpecificInfo lines, of which the last one counts. Any other
// line raises 14.
CString CBOImpExp::ParseVerb(CRZBusObjDef* pDef)
{
    CString line = NextLine();
    if (!Is(GetKey(line), "Name") || GetValue(line).IsEmpty())
        Raise(14, m_nLine, GetValue(line));
    CBODefVerb* verb = pDef->AddVerb(GetValue(line), "");
    for (;;) {
        line = NextLine();
        if (line.IsEmpty() || Is(line, kEnd))
            return line;
        if (!Is(GetKey(line), "AppSpecificInfo"))
            Raise(14, m_nLine, GetValue(line));
        verb->SetAppInfo(GetValue(line));
        verb->AddState(srvlink2::RZ_STATE_MODIFIED);
    }
}

// One block may hold several pairs, and each becomes a property of its own. A pair is stored when
// the next AttrName or the "[End]" arrives: AttrName A, AttrValue 1, AttrName B, AttrValue 2,
// "[End]" gives A=1 at the second AttrName and B=2 at the end.
CString CBOImpExp::ParseProperty(CRZBusObjDef* pDef)
{
    CString line = NextLine();
    if (!Is(GetKey(line), "name"))
        Raise(9, m_nLine);
    if (GetValue(line).IsEmpty())
        Raise(10, m_nLine);
    // Held here until its pair is complete, so an error midway drops the unfinished property,
    // while those already added stay with the definition.
    auto property = std::make_unique<CRZProperty>(GetValue(line), pDef);
    bool inPair = false;
    bool hasValue = false;
    bool ended = false;
    CString pairName;
    CString pairValue;
    for (;;) {
        // At the end of the text the line is empty and has no key, so it falls through to error
        // 13; that is what ends this loop when "[End]" is absent.
        line = NextLine();
        if (Is(line, kEnd))
            ended = true;
        const CString key = GetKey(line);
        if (Is(key, "AttrName") || ended) {
            if (!inPair) {
                // "[End]" has no "=": right after the Name line it is taken
                // for a pair name, and the next line finds no value.
                pairName = GetValue(line);
                if (pairName.IsEmpty())
                    Raise(10, m_nLine);
                inPair = true;
                continue;
            }
            if (!hasValue)
                Raise(11, m_nLine);
            // The first property keeps the name of its Name line.
            property->m_strText1 = pairName;
            property->m_strText2 = pairValue;
            property->m_strText3.Empty();
            pDef->GetProperties()->Add(property.release());
            // pairValue still holds the last pair's text, so this flag is what makes every pair
            // bring its own AttrValue. An empty "AttrValue =" counts as one.
            hasValue = false;
            if (ended)
                return line;
            pairName = GetValue(line);
            property = std::make_unique<CRZProperty>(pairName, pDef);
            continue;
        }
        // Accepted inside a pair but not kept: a property read from text has an empty m_strText3.
        if (Is(key, "AttrType") || Is(key, "AttrDescription")) {
            if (!inPair)
                Raise(9, m_nLine);
        } else if (Is(key, "AttrValue")) {
            if (!inPair)
                Raise(9, m_nLine);
            pairValue = GetValue(line);
            hasValue = true;
        } else {
            Raise(13, m_nLine);
        }
    }
}

// --- Writing ---

void CBOImpExp::WriteDefinition(CRZBusObjDef* pDef)
{
    // The definition is put together in m_strBlock and joins m_strOutput only when it is whole.
    // The helpers below append to the same block, so it has to be started here first.
    m_strBlock = "[BusinessObjectDefinition]";
    m_strBlock += kLineEnd;
    m_strBlock += "Name = " + OnItsLine(pDef->m_strName) + kLineEnd;
    m_strBlock += "Version = " + OnItsLine(pDef->version()) + kLineEnd;
    if (!pDef->GetAppInfo().IsEmpty())
        m_strBlock += "AppSpecificInfo = " + OnItsLine(pDef->GetAppInfo()) + kLineEnd;
    CBODefAttrArray* attrs = pDef->GetAttrs(0);
    for (INT_PTR i = 0; i < attrs->GetSize(); ++i) {
        m_strBlock += kLineEnd;
        WriteAttribute(attrs->GetAt(i));
    }
    srvlink2::CBODefVerbArray* verbs = pDef->GetVerbs(0);
    for (INT_PTR i = 0; i < verbs->GetSize(); ++i) {
        const CBODefVerb* verb = verbs->GetAt(i);
        // A verb reads back only with a name: an empty one (no name, no
        // text) is left out, as the check leaves it out (one with a text is
        // refused before anything is written, NotWritable).
        if (verb->m_strName.IsEmpty())
            continue;
        m_strBlock += kLineEnd;
        WriteVerb(verb->m_strName, verb->GetAppInfo());
    }
    CArray<CRZProperty*, CRZProperty*>* properties = pDef->GetProperties();
    for (INT_PTR i = 0; i < properties->GetSize(); ++i) {
        const CRZProperty* property = properties->GetAt(i);
        m_strBlock += kLineEnd;
        WriteProperty(property->m_strText1, property->m_strText3, property->m_strText2);
    }
    m_strBlock += kEnd;
    m_strBlock += kLineEnd;
    m_strOutput += m_strBlock;
    // 0x120 includes the bit 0x20 that WriteWithContained tests, which is how a definition
    // contained in several others is written just once.
    pDef->AddState(0x120);
}

void CBOImpExp::WriteAttribute(CBODefAttr* pAttr)
{
    const auto line = [this](const char* pszKey, const CString& strValue) {
        m_strBlock += CString("\t") + pszKey + " = " + OnItsLine(strValue) + kLineEnd;
    };
    m_strBlock += CString("\t[Attribute]") + kLineEnd;
    line("Name", pAttr->m_strName);
    line("Type", pAttr->m_strType);
    // The contained version as the data manager holds it now.
    if (!IsBasicType(pAttr->m_strType) && m_pDataManager != nullptr) {
        // The version comes from the contained definition, not from the attribute's
        // m_strTypeVersion. If the data manager does not find the type, both lines are left out.
        if (CRZBusObjDef* contained = m_pDataManager->GetBO(pAttr->m_strType, 0, 0)) {
            line("ContainedObjectVersion", contained->version());
            line("Relationship", "Containment");
        }
    }
    if (!pAttr->m_strCardinality.IsEmpty())
        line("Cardinality", pAttr->m_strCardinality);
    line("MaxLength", pAttr->m_strMaxLength);
    line("IsKey", Bool(pAttr->m_bKey));
    line("IsForeignKey", Bool(pAttr->m_bForeignKey));
    line("IsRequired", Bool(pAttr->m_bRequired));
    if (!pAttr->m_strAppInfo.IsEmpty())
        line("AppSpecificInfo", pAttr->m_strAppInfo);
    if (!pAttr->m_strDefault.IsEmpty())
        line(kDefaultValue, OneLine(pAttr->m_strDefault));
    // The reader accepts this key without keeping its value, so there is nothing to write but a
    // constant.
    line("IsRequiredServerBound", "false");
    if (!pAttr->m_strComments.IsEmpty())
        line("Comments", pAttr->m_strComments);
    m_strBlock += CString("\t") + kEnd + kLineEnd;
}

void CBOImpExp::WriteVerb(const CString& strName, const CString& strAppInfo)
{
    m_strBlock += CString("\t[Verb]") + kLineEnd;
    m_strBlock += "\tName = " + OnItsLine(strName) + kLineEnd;
    if (!strAppInfo.IsEmpty())
        m_strBlock += "\tAppSpecificInfo = " + OnItsLine(strAppInfo) + kLineEnd;
    m_strBlock += CString("\t") + kEnd + kLineEnd;
}

// Each property gets a block with a single pair, so a block read with two pairs is written as two.
// The Name line is a fixed text, because the reader replaces it with AttrName. AttrValue is
// written even when empty, since a pair without that line is refused on reading.
void CBOImpExp::WriteProperty(const CString& strName, const CString& strType, const CString& strValue)
{
    m_strBlock += CString("\t[Property]") + kLineEnd;
    m_strBlock += CString("\tName = BO_SPEC_PROPERTY") + kLineEnd;
    m_strBlock += "\tAttrName = " + OnItsLine(strName) + kLineEnd;
    if (!strType.IsEmpty())
        m_strBlock += "\tAttrType = " + OnItsLine(strType) + kLineEnd;
    m_strBlock += "\tAttrValue = " + OnItsLine(strValue) + kLineEnd;
    m_strBlock += CString("\tAttrDescription = ") + kLineEnd;
    m_strBlock += CString("\t") + kEnd + kLineEnd;
}

// Returns the message for the first verb that has a text but no name, or an empty string if all
// can be written. The list ends at its first null entry. The verb's place is counted from 1, so
// index 0 is reported as 1.
CString CBOImpExp::NotWritable(srvlink2::CPointerArray& defs)
{
    for (INT_PTR d = 0; d < defs.GetSize() && defs[d] != nullptr; ++d) {
        srvlink2::CPointerArray all;
        static_cast<CRZBusObjDef*>(defs[d])->GetDependentBos(all, true);
        for (INT_PTR k = 0; k < all.GetSize(); ++k) {
            auto* def = static_cast<CRZBusObjDef*>(all.GetAt(k));
            srvlink2::CBODefVerbArray* verbs = def->GetVerbs(0);
            for (INT_PTR i = 0; i < verbs->GetSize(); ++i)
                if (verbs->GetAt(i)->m_strName.IsEmpty() && !verbs->GetAt(i)->GetAppInfo().IsEmpty())
                    return FillIn(DllLoadString(IDS_VERB_WITHOUT_NAME),
                                  {def->m_strName, Number(static_cast<long long>(i) + 1)});
        }
    }
    return CString();
}

void CBOImpExp::WriteWithContained(CRZBusObjDef* pDef)
{
    srvlink2::CPointerArray all;
    pDef->GetDependentBos(all, true);
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        auto* def = static_cast<CRZBusObjDef*>(all.GetAt(i));
        if (def->GetState() & 0x20)
            continue;
        // Has to come before WriteDefinition, which writes the attributes in the order the array
        // has at that moment.
        def->SortObjectEventId();
        WriteDefinition(def);
    }
}

// --- Revert ---

int CBOImpExp::ReloadText(const CString& strText, CRZBusObjDef* pDef)
{
    // Read once into a scratch definition of the same name: the definition
    // is emptied and read again only when its text reads to the end.
    CRZBusObjDef trial(pDef->m_strName, nullptr, srvlink2::RZ_STATE_MODIFIED);
    // The block parsers raise errors that nothing here catches. In this first pass such an error
    // leaves before pDef has been touched.
    if (ReloadFrom(strText, &trial) != 1)
        return 0;
    return ReloadFrom(strText, pDef);
}

int CBOImpExp::ReloadFrom(const CString& strText, CRZBusObjDef* pDef)
{
    StartText(strText);
    // Stricter than ParseText: without a version the result is 0 instead of a warning. The text of
    // the first line is not compared, and the line after Version is dropped as the header's end.
    CString line = FirstLine();
    if (line.IsEmpty())
        return 0;
    line = NextLine();
    if (!Is(GetKey(line), "Version") || GetValue(line).IsEmpty())
        return 0;
    NextLine();
    line = NextLine();
    if (!Is(line, "[BusinessObjectDefinition]"))
        return 0;
    // Looks for the definition by name, without case. The Name line must follow the heading
    // directly; the lines of other definitions are passed over unparsed until the next heading.
    for (;;) {
        line = NextLine();
        if (line.IsEmpty() || !Is(GetKey(line), "Name"))
            return 0;
        if (GetValue(line).CompareNoCase(pDef->m_strName) == 0)
            return ReloadInto(pDef);
        do {
            line = NextLine();
            if (line.IsEmpty())
                return 0;
        } while (!Is(line, "[BusinessObjectDefinition]"));
    }
}

// Starts right after the Name line and empties the definition before filling it, so a result of 0
// or an error leaves it partly filled. ReloadText's trial pass is there to meet these cases first.
int CBOImpExp::ReloadInto(CRZBusObjDef* pDef)
{
    pDef->CleanBusObjDef();
    for (;;) {
        const CString line = NextLine();
        // The end of the text closes the definition here just as "[End]" does, whereas
        // ParseDefinition raises an error for it.
        if (line.IsEmpty() || BeginsWith(line, kEnd))
            break;
        if (Is(line, "[Attribute]")) {
            ParseAttribute(pDef);
        } else if (Is(line, "[Property]")) {
            ParseProperty(pDef);
        } else if (Is(line, "[Verb]")) {
            ParseVerb(pDef);
        } else if (line[0] == '[') {
            return 0;
        } else {
            const CString key = GetKey(line);
            if (Is(key, "Version"))
                pDef->version(GetValue(line));
            else if (Is(key, "AppSpecificInfo"))
                pDef->SetAppInfo(GetValue(line));
            else
                return 0;
        }
    }
    pDef->SetAttrsLoaded(1);
    pDef->SetVerbsLoaded(1);
    pDef->SetState(0x100);
    return 1;
}

} // namespace bowright
