// The test-data file of version 3.0: writing a business object with its
// children as indented lines, and reading one back.
#include <mapwrightdoc/cbodumpfile.h>

#include "maptest_p.h"
#include "maptestres.h"

#include <adapterkit/boattrtype.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjcontainer.h>
#include <adapterkit/busobjspec.h>

#include <utils/textconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace mapwright {
namespace {

// Writes a business object tree as tagged text lines and rebuilds the tree from such a file.
// Writing first forms the complete list of lines, descending recursively through the child
// attributes, and then sends them to the file as UTF-8. Reading moves forward only: the block
// reader and the child section reader call each other for nested objects, sharing the open file
// and the current line. The reader asks a callback to register each type before it creates an
// object of it. The markers below are used by both directions, so a change to one changes what can
// be read back.
constexpr const char* kBoStartHeader = "<StartHeader>";
constexpr const char* kBoVersion = "<Version = 3.0>";
constexpr const char* kBoEndHeader = "<EndHeader>";
constexpr const char* kBoStartBO = "<StartBO:";
constexpr const char* kBoEndBO = "<EndBO:";
constexpr const char* kBoStartChild = "<StartChild>";
constexpr const char* kBoEndChild = "<EndChild>";
constexpr const char* kBoBlank = "QvBlank";
constexpr const char* kBoIgnore = "QvIgnore";

CString BoText(const char* psz)
{
    return psz != nullptr ? CString(psz) : CString();
}

bool BoHasLineBreak(const CString& strText)
{
    return strText.Find('\n') >= 0 || strText.Find('\r') >= 0;
}

// The match is case-sensitive and looks at the start only, so callers trim the line first when it
// may be indented.
bool BoStartsWith(const CString& strLine, const char* pszPrefix)
{
    return std::strncmp(strLine.GetString(), pszPrefix, std::strlen(pszPrefix)) == 0;
}

// The text between the first ':' and the last '>' (empty when either is missing).
CString BoTagName(const CString& strLine)
{
    // For "<StartBO:Order>" the colon is at 8 and the bracket at 14, so Mid(9, 5) gives "Order".
    const int nColon = strLine.Find(':');
    const int nClose = strLine.ReverseFind('>');
    if (nColon < 0 || nClose < 0 || nClose <= nColon)
        return CString();
    return strLine.Mid(nColon + 1, nClose - nColon - 1);
}

// Splits at the first "=" into a trimmed name and value; false without "=".
bool BoSplit(const CString& strLine, CString& strName, CString& strValue)
{
    // Only the first "=" separates, so "Note = a=b" gives the name "Note" and the value "a=b".
    const int nEquals = strLine.Find('=');
    if (nEquals < 0) {
        strName.Empty();
        strValue.Empty();
        return false;
    }
    strName = strLine.Left(nEquals);
    strName.Trim();
    strValue = strLine.Mid(nEquals + 1);
    strValue.Trim();
    return true;
}

// Whether a child read for an attribute is of the attribute's type: a child
// of another type is not taken (its block would be written under the
// attribute's type and not read back).
bool BoIsOfType(const BusinessObject& child, const BOAttrType& desc)
{
    return BoText(child.getName()) == BoText(desc.getTypeName());
}

CString BoSystemReason(int nError)
{
    return CString(std::strerror(nError));
}

// Collects the lines of the file; the first text with a line break stops it.
class CBoLineWriter {
public:
    explicit CBoLineWriter(std::vector<CString>& lines) : m_lines(lines) {}

    // Writes one object between its start and end tags; Attributes calls it again with a deeper
    // level for children. A null object gives just the two tags, which stands for an empty child.
    // False means that a text had a line break and m_strError is set.
    bool Block(const BusinessObject* pObject, const CString& strTag, int nLevel)
    {
        if (!Add(CString(kBoStartBO) + strTag + ">", "BusinessObject"))
            return false;
        if (pObject != nullptr) {
            const CString strIndent(static_cast<char>('\t'), nLevel);
            if (!Field(strIndent, "BusinessObject", BoText(pObject->getName())) ||
                !Field(strIndent, "Verb", BoText(pObject->getVerb())) ||
                !Field(strIndent, "Locale", BoText(pObject->getLocale())))
                return false;
            // The empty line ends the head of the block; the reader consumes one line after the
            // verb for the locale and skips empty lines from there on.
            m_lines.emplace_back();
            if (!Attributes(*pObject, strIndent, nLevel))
                return false;
        }
        return Add(CString(kBoEndBO) + strTag + ">", "BusinessObject");
    }

    CString m_strError;

private:
    bool Add(const CString& strLine, const CString& strWhat)
    {
        // The format holds one field per line, so a value with a break would be read back as
        // several lines. The field's name goes into the message to show which value stopped the
        // writing.
        if (BoHasLineBreak(strLine)) {
            m_strError = TestFormat(IDS_BO_LINE_BREAK, {strWhat});
            return false;
        }
        m_lines.push_back(strLine);
        return true;
    }

    bool Field(const CString& strIndent, const CString& strName, const CString& strValue)
    {
        return Add(strIndent + strName + " = " + strValue, strName);
    }

    bool Attributes(const BusinessObject& object, const CString& strIndent, int nLevel)
    {
        const BusObjSpec* pSpec = object.getTheSpec();
        const int nCount = pSpec != nullptr ? pSpec->getAttributeCount() : 0;
        for (int i = 0; i < nCount; ++i) {
            const BOAttrType* pDesc = pSpec->getAttribute(i);
            if (pDesc == nullptr)
                continue;
            const CString strName = BoText(pDesc->getName());
            const void* pValue = object.getAttrValue(i);
            // Type number 0 marks an attribute that holds business objects; the others are written
            // as a single line of text.
            if (pDesc->getTypeNum() != 0) {
                // Blank and ignore are special pointer values, so both are tested before the
                // pointer is used as text.
                const CString strValue = BusinessObject::isBlankValue(pValue) ? CString(kBoBlank)
                                         : BusinessObject::isIgnoreValue(pValue)
                                             ? CString(kBoIgnore)
                                             : CString(static_cast<const char*>(pValue));
                if (!Field(strIndent, strName, strValue))
                    return false;
                continue;
            }
            m_lines.emplace_back(kBoStartChild);
            const bool bEmpty = pValue == nullptr || pValue == BusinessObject::getBlankValue();
            const CString strType = BoText(pDesc->getTypeName());
            if (pDesc->isMultipleCard()) {
                const auto* pList = bEmpty ? nullptr : static_cast<const BusObjContainer*>(pValue);
                const int nMembers = pList != nullptr ? pList->getObjectCount() : 0;
                if (nMembers == 0) {
                    // An empty child is tagged with the attribute's name, a filled one with its
                    // type. The reader does not look at the tag here, as the QvBlank line already
                    // tells it to skip the section.
                    if (!Field(strIndent, strName, kBoBlank) || !Block(nullptr, strName, nLevel + 1))
                        return false;
                } else {
                    // The count tells the reader how many blocks to expect. Three members give
                    // "Lines = 3" for an attribute named Lines, followed by three blocks tagged
                    // with the type.
                    if (!Field(strIndent, strName, CMiscUtilsCount(nMembers)))
                        return false;
                    for (int m = 0; m < nMembers; ++m)
                        if (!Block(pList->getObject(m), strType, nLevel + 1))
                            return false;
                }
            } else if (bEmpty) {
                if (!Field(strIndent, strName, kBoBlank) || !Block(nullptr, strName, nLevel + 1))
                    return false;
            } else {
                if (!Field(strIndent, strName, "1") ||
                    !Block(static_cast<const BusinessObject*>(pValue), strType, nLevel + 1))
                    return false;
            }
            m_lines.emplace_back(kBoEndChild);
        }
        return true;
    }

    static CString CMiscUtilsCount(int n)
    {
        CString strText;
        strText.Format("%d", n);
        return strText;
    }

    std::vector<CString>& m_lines;
};

} // namespace

CBoDumpFile::CBoDumpFile(const CString& strPath) : m_strPath(strPath) {}

CBoDumpFile::CBoDumpFile(const BusinessObject* pObject, const CString& strPath) : m_strPath(strPath), m_pObject(pObject)
{}

// Closes the file when a read returns early, as it does on a missing header; paths that close it
// themselves set the pointer to null first.
CBoDumpFile::~CBoDumpFile()
{
    if (m_pFile != nullptr)
        std::fclose(m_pFile);
}

// Turns the object into the complete list of lines without touching a file. On failure the list is
// emptied, so a caller never gets part of an object.
bool CBoDumpFile::FormatLines(const BusinessObject* pObject, std::vector<CString>& lines, CString& strError)
{
    lines.clear();
    if (pObject == nullptr) {
        strError = TestString(IDS_BO_NOTHING_TO_WRITE);
        return false;
    }
    lines.emplace_back(kBoStartHeader);
    lines.emplace_back(kBoVersion);
    lines.emplace_back(kBoEndHeader);
    CBoLineWriter writer(lines);
    if (!writer.Block(pObject, BoText(pObject->getName()), 1)) {
        strError = writer.m_strError;
        lines.clear();
        return false;
    }
    return true;
}

bool CBoDumpFile::WriteBoDumpToFile(const BusinessObject* pObject, const CString& strPath, CString& strError)
{
    strError.Empty();
    CBoDumpFile file(pObject, strPath);
    return file.Write(strError);
}

bool CBoDumpFile::Write(CString& strError)
{
    // Every line is checked before the file is touched.
    std::vector<CString> lines;
    if (!FormatLines(m_pObject, lines, strError))
        return false;
    // Opening with "wb" empties an existing file, and the line ends go out exactly as the "\r\n"
    // added below.
    m_pFile = std::fopen(m_strPath.GetString(), "wb");
    if (m_pFile == nullptr) {
        strError = TestFormat(IDS_BO_WRITE_FAILED, {m_strPath, BoSystemReason(errno)});
        return false;
    }
    for (const CString& strLine : lines) {
        const CString strBytes = NativeToUTF8(strLine) + "\r\n";
        // The length is taken after the conversion, because a character may need more than one
        // byte in UTF-8.
        const size_t nLength = static_cast<size_t>(strBytes.GetLength());
        // Flushing after each line makes a write error show up at that line and not only at the
        // close.
        if (std::fwrite(strBytes.GetString(), 1, nLength, m_pFile) != nLength || std::fflush(m_pFile) != 0) {
            // The error number is saved first, since fclose may change errno.
            const int nError = errno;
            std::fclose(m_pFile);
            m_pFile = nullptr;
            strError = TestFormat(IDS_BO_WRITE_FAILED, {m_strPath, BoSystemReason(nError)});
            return false;
        }
    }
    // Closing can still report a failed write, so its result counts. The pointer is cleared before
    // the check to keep the destructor from closing the file again.
    const int nClosed = std::fclose(m_pFile);
    m_pFile = nullptr;
    if (nClosed != 0) {
        strError = TestFormat(IDS_BO_WRITE_FAILED, {m_strPath, BoSystemReason(errno)});
        return false;
    }
    return true;
}

std::unique_ptr<BusinessObject> CBoDumpFile::LoadBoDumpFromFile(const CString& strPath,
                                                                const RegisterSpec& registerSpec, CString& strError)
{
    strError.Empty();
    struct stat info {};
    // Only a regular file is accepted; a directory is reported as not found too.
    if (::stat(strPath.GetString(), &info) != 0 || !S_ISREG(info.st_mode)) {
        strError = TestFormat(IDS_BO_NOT_FOUND, {strPath});
        return nullptr;
    }
    CBoDumpFile file(strPath);
    return file.Read(registerSpec, strError);
}

std::unique_ptr<BusinessObject> CBoDumpFile::Read(const RegisterSpec& registerSpec, CString& strError)
{
    m_pFile = std::fopen(m_strPath.GetString(), "rb");
    if (m_pFile == nullptr) {
        strError = TestFormat(IDS_BO_OPEN_FAILED, {m_strPath, BoSystemReason(errno)});
        return nullptr;
    }
    // Each search continues where the last one stopped, so the three header lines must come in
    // this order; other lines between them are passed over. A different version number fails here.
    if (!SkipTo(kBoStartHeader) || !SkipTo(kBoVersion) || !SkipTo(kBoEndHeader)) {
        strError = m_bReadError ? TestFormat(IDS_BO_OPEN_FAILED, {m_strPath, BoSystemReason(EIO)})
                                : TestFormat(IDS_BO_NO_HEADER, {m_strPath});
        return nullptr;
    }
    std::unique_ptr<BusinessObject> pObject = ReadBlock(registerSpec);
    // A null object has two causes, told apart by m_bReadError: the device failed, or the text
    // held no usable object.
    if (pObject == nullptr)
        strError = m_bReadError ? TestFormat(IDS_BO_OPEN_FAILED, {m_strPath, BoSystemReason(EIO)})
                                : TestFormat(IDS_BO_NO_OBJECT, {m_strPath});
    std::fclose(m_pFile);
    m_pFile = nullptr;
    return pObject;
}

// Reads the next line into m_strLine, without its line end and converted from UTF-8. False means
// end of file or a read error, and only the latter sets m_bReadError. A last line without a line
// end still counts.
bool CBoDumpFile::ReadLine()
{
    char* pBuffer = nullptr;
    size_t nSize = 0;
    const ssize_t nRead = ::getline(&pBuffer, &nSize, m_pFile);
    if (nRead < 0) {
        // The buffer that getline allocates has to be freed even when the call fails.
        std::free(pBuffer);
        if (std::ferror(m_pFile))
            m_bReadError = true;
        return false;
    }
    CString strRaw(pBuffer, static_cast<int>(nRead));
    std::free(pBuffer);
    strRaw.TrimRight("\r\n");
    m_strLine = UTF8ToNative(strRaw);
    return true;
}

bool CBoDumpFile::ReadNonEmptyLine()
{
    while (ReadLine()) {
        m_strLine.Trim();
        if (!m_strLine.IsEmpty())
            return true;
    }
    return false;
}

// Consumes lines up to the first one with the prefix and leaves that line, trimmed, in m_strLine
// for the caller to take apart. Without a match the rest of the file is used up.
bool CBoDumpFile::SkipTo(const char* pszPrefix)
{
    while (ReadLine()) {
        m_strLine.Trim();
        if (BoStartsWith(m_strLine, pszPrefix))
            return true;
    }
    return false;
}

// Reads the next block and returns its object, or null when the block is empty, inconsistent, of a
// type that can't be registered, or cut off before its end tag. Lines consumed by a failed attempt
// are not given back.
std::unique_ptr<BusinessObject> CBoDumpFile::ReadBlock(const RegisterSpec& registerSpec)
{
    if (!SkipTo(kBoStartBO))
        return nullptr;
    const CString strType = BoTagName(m_strLine);
    // A start tag followed directly by an end tag is the empty block written for a null object.
    if (!ReadNonEmptyLine() || BoStartsWith(m_strLine, kBoEndBO))
        return nullptr;
    CString strName, strValue;
    // The type stands twice, in the tag and in the first field, and both must agree.
    if (!BoStartsWith(m_strLine, "BusinessObject") || !BoSplit(m_strLine, strName, strValue) || strValue != strType)
        return nullptr;
    // Registration comes before the construction below, which needs the type's spec; an object
    // left without one is refused.
    if (strType.IsEmpty() || !registerSpec || !registerSpec(strType))
        return nullptr;
    auto pObject = std::make_unique<BusinessObject>(strType.GetString());
    if (pObject->getTheSpec() == nullptr)
        return nullptr;
    if (!SkipTo("Verb"))
        return nullptr;
    BoSplit(m_strLine, strName, strValue);
    pObject->setVerb(strValue.GetString());
    // The line behind the verb is consumed, locale or not.
    if (!ReadLine())
        return nullptr;
    m_strLine.Trim();
    if (!m_strLine.IsEmpty() && BoSplit(m_strLine, strName, strValue) && strName == "Locale")
        pObject->setLocale(strValue.GetString());
    while (ReadNonEmptyLine()) {
        if (BoStartsWith(m_strLine, kBoEndBO)) {
            // Only the end tag with this object's own name finishes the block; another one is
            // passed over and reading goes on.
            if (BoTagName(m_strLine) == pObject->getName())
                return pObject;
            continue;
        }
        if (BoStartsWith(m_strLine, kBoStartChild)) {
            if (!ReadChildSection(*pObject, registerSpec))
                return nullptr;
            continue;
        }
        // This tag is left over when a single child's block gave no object, because
        // ReadChildSection then returns without looking for it.
        if (BoStartsWith(m_strLine, kBoEndChild))
            continue;
        if (!BoSplit(m_strLine, strName, strValue))
            continue;
        const int nType = pObject->getAttrType(strName.GetString());
        // Unknown names are skipped, and so is type 0, whose children come only through a child
        // section.
        if (nType <= 0)
            continue;
        // Both markers are stored as an empty text, so the difference between blank and ignore
        // does not survive reading.
        if (strValue == kBoIgnore || strValue == kBoBlank)
            strValue.Empty();
        pObject->setAttrValue(strName.GetString(), const_cast<char*>(strValue.GetString()), nType);
    }
    // The file ended before the matching end tag, so the partly filled object is dropped.
    return nullptr;
}

// Reads the part between the child tags, starting at the line "name = count", and puts the
// children into the parent. False makes the enclosing ReadBlock give up its object; a child that
// can't be used is merely left out.
bool CBoDumpFile::ReadChildSection(BusinessObject& parent, const RegisterSpec& registerSpec)
{
    CString strName, strValue;
    if (!ReadNonEmptyLine() || !BoSplit(m_strLine, strName, strValue))
        return false;
    // Text that doesn't start with a number converts to 0 and is handled like an empty child.
    const long nCount = std::strtol(strValue.GetString(), nullptr, 10);
    if (strValue == kBoIgnore || strValue == kBoBlank || nCount == 0) {
        const int nType = parent.getAttrType(strName.GetString());
        if (nType != -1)
            parent.setAttrValue(strName.GetString(), nullptr, nType);
        // An empty section holds no nested children, so the first end tag found is its own.
        return SkipTo(kBoEndChild);
    }
    if (nCount < 0)
        return false;
    const BOAttrType* pDesc = parent.getAttrDesc(strName.GetString());
    // Children go only into an attribute that holds business objects.
    if (pDesc == nullptr || pDesc->getTypeNum() != 0)
        return false;
    if (pDesc->isMultipleCard()) {
        for (long i = 0; i < nCount; ++i) {
            std::unique_ptr<BusinessObject> pChild = ReadBlock(registerSpec);
            // Without this check a huge count would keep the loop running long after the last
            // line. A null child before the end of the file only skips that one member.
            if (pChild == nullptr && std::feof(m_pFile))
                break; // a count beyond the end of the file
            // The child stays with the unique_ptr until the parent has accepted it, so a refused
            // one is deleted at the end of the pass.
            if (pChild != nullptr && BoIsOfType(*pChild, *pDesc) &&
                parent.setAttrValue(strName.GetString(), pChild.get(), 0))
                pChild.release(); // the parent's list owns it now
        }
        return SkipTo(kBoEndChild);
    }
    std::unique_ptr<BusinessObject> pChild = ReadBlock(registerSpec);
    // Answering true keeps the parent; its own loop carries on with the lines that follow.
    if (pChild == nullptr)
        return true;
    if (BoIsOfType(*pChild, *pDesc) && parent.setAttrValue(strName.GetString(), pChild.get(), 0))
        pChild.release();
    return SkipTo(kBoEndChild);
}

} // namespace mapwright
