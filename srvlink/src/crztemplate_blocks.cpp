// The template's free-form data in named property objects of its server
// object: the property values ("PropertyValues"), the compensation mark
// ("SystemProperties") and the declaration and import blocks
// ("Declaration", "Import": "Count" and one "EntryN" a line).
#include "crzserver_p.h"

#include <srvlink2/crztemplate.h>
#include <srvlink2/reporter.h>

#include <win/codepage.h>

#include <IdlStubs.hh>

#include <cstdlib>
#include <vector>

namespace srvlink2 {
namespace {

constexpr char kSystemProperties[] = "SystemProperties";
constexpr char kDeclaration[] = "Declaration";
constexpr char kImport[] = "Import";
constexpr char kCount[] = "Count";

// Runs one server step of these operations and shows what it caught: a
// system error and a server exception always, a server error only when
// showServerError is set (elsewhere it is an answer, such as "no such
// property"). Returns what was caught; None when the call returned or the
// server answered with an information.
ServerFailure::Kind RunStep(CRZTemplate& owner, bool showServerError, CallBody body)
{
    ServerFailure failure;
    const bool ok = owner.GuardedCall("", CallVariant::IntoText, body, &failure);
    switch (failure.kind) {
    case ServerFailure::System: owner.display_corba_error(*failure.AsSystem()); break;
    case ServerFailure::ServerError:
        if (showServerError)
            owner.display_qvserver_error(*IdlStubs::IQvServerError::_downcast(failure.exception.get()));
        break;
    case ServerFailure::ServerException:
        owner.onHBXError(0, "", *IdlStubs::IZtServerException::_downcast(failure.exception.get()));
        break;
    case ServerFailure::None: break;
    }
    return ok ? ServerFailure::None : failure.kind;
}

CString EntryName(int nLine)
{
    CString strName;
    strName.Format("Entry%d", nLine);
    return strName;
}

// The byte length at which a line of nLength bytes is cut: the limit, moved
// back to the start of a character when the native code page is UTF-8.
int CutLength(const CString& strLine)
{
    int nCut = RZ_BLOCK_LINE_LIMIT;
    if (GetACP() == CP_UTF8)
        while (nCut > 0 && (static_cast<unsigned char>(strLine[nCut]) & 0xC0) == 0x80)
            --nCut;
    return nCut;
}

// A block as stored lines: CRs dropped, each LF ends a line, a line keeps
// at most RZ_BLOCK_LINE_LIMIT bytes, what follows the last LF is a last
// line. nCutLine is the number of the first line that was cut (0: none).
std::vector<CString> SplitBlock(const CString& strText, int& nCutLine)
{
    std::vector<CString> lines;
    nCutLine = 0;
    CString strLine;
    auto endLine = [&] {
        if (strLine.GetLength() > RZ_BLOCK_LINE_LIMIT) {
            strLine = strLine.Left(CutLength(strLine));
            if (nCutLine == 0)
                nCutLine = static_cast<int>(lines.size()) + 1;
        }
        lines.push_back(strLine);
        strLine.Empty();
    };
    for (int i = 0; i < strText.GetLength(); ++i) {
        const char c = strText[i];
        if (c == '\r')
            continue;
        if (c == '\n')
            endLine();
        else
            strLine += c;
    }
    if (!strLine.IsEmpty())
        endLine();
    return lines;
}

} // namespace

// --- Property values. ---

const CRZTemplate::PropertyMap* CRZTemplate::get_properties(int force)
{
    refresh_properties(force);
    return &m_properties;
}

int CRZTemplate::refresh_properties(int force)
{
    if (force == 0 && m_bPropertiesLoaded)
        return 1;
    if (!MayCall())
        return 0;
    WaitCursor wait;
    m_properties.RemoveAll();

    IdlStubs::IReposProperty_var property;
    switch (RunStep(*this, false, [&] { property = m_pTemplate->IgetProperty(kPropertyValues); })) {
    case ServerFailure::None: break;
    case ServerFailure::ServerError: m_bPropertiesLoaded = 1; return 1; // a template without values
    default: return 0;
    }
    const ServerFailure::Kind kind = RunStep(*this, true, [&] {
        IdlStubs::IReposAttrEnum_var attributes = property->IgetAllAttributes(true);
        while (attributes->IhasMoreElements()) {
            IdlStubs::IReposAttribute_var attribute = attributes->InextElement();
            CORBA::String_var name = attribute->Iname();
            CORBA::WString_var value = attribute->Ivalue();
            CORBA::WString_var description = attribute->Idescription();
            m_properties[name.in()] = ValueDesc(WideToNative(value.in()), WideToNative(description.in()));
        }
    });
    if (kind != ServerFailure::None && kind != ServerFailure::ServerError)
        return 0;
    m_bPropertiesLoaded = 1;
    return 1;
}

int CRZTemplate::update_property(CString strName, ValueDesc& value)
{
    return update_property(strName, value, 1);
}

int CRZTemplate::update_property(CString strName, ValueDesc& value, int save)
{
    if (!MayCall())
        return 0;
    IdlStubs::IReposProperty_var property;
    switch (RunStep(*this, false, [&] { property = m_pTemplate->IgetProperty(kPropertyValues); })) {
    case ServerFailure::None: break;
    case ServerFailure::ServerError: // no property object yet: make it
        if (RunStep(*this, true, [&] {
                property = m_pTemplate->IcreateEmptyProperty(kPropertyValues);
                m_pTemplate->IaddProperty(property.in());
            }) != ServerFailure::None)
            return 0;
        break;
    default: return 0;
    }

    CORBA::WString_var wideValue = NativeToWide(value.m_strValue);
    CORBA::WString_var wideDescription = NativeToWide(value.m_strDescription);
    switch (RunStep(*this, false, [&] {
        IdlStubs::IReposAttribute_var attribute = property->IfindAttribute(strName);
        attribute->Ivalue(wideValue.in());
        attribute->Idescription(wideDescription.in());
    })) {
    case ServerFailure::None: break;
    case ServerFailure::ServerError: // no such attribute yet: add it
        if (RunStep(*this, true, [&] {
                property->IaddAttrWithDescription(strName, 0, wideValue.in(), wideDescription.in());
            }) != ServerFailure::None)
            return 0;
        break;
    default: return 0;
    }

    const int result = save != 0 ? Isave() : 1;
    clear_cache_properties();
    return result;
}

int CRZTemplate::delete_property(const CString& strName)
{
    if (!MayCall())
        return 0;
    IdlStubs::IReposProperty_var property;
    switch (RunStep(*this, false, [&] { property = m_pTemplate->IgetProperty(kPropertyValues); })) {
    case ServerFailure::None: break;
    case ServerFailure::ServerError: return 1; // no property object: nothing to delete
    default: return 0;
    }
    const ServerFailure::Kind kind = RunStep(*this, true, [&] { property->IdeleteAttribute(strName); });
    if (kind != ServerFailure::None && kind != ServerFailure::ServerError)
        return 0;
    const int result = Isave();
    clear_cache_properties();
    return result;
}

int CRZTemplate::IsCompensationMissing()
{
    if (!MayCall())
        return 0;
    WaitCursor wait;
    IdlStubs::IReposProperty_var property;
    if (RunStep(*this, false, [&] { property = m_pTemplate->IgetProperty(kSystemProperties); }) != ServerFailure::None)
        return 0;
    int result = 0;
    const ServerFailure::Kind kind = RunStep(*this, true, [&] {
        IdlStubs::IReposAttrEnum_var attributes = property->IgetAllAttributes(true);
        while (attributes->IhasMoreElements()) {
            IdlStubs::IReposAttribute_var attribute = attributes->InextElement();
            CORBA::String_var name = attribute->Iname();
            CORBA::WString_var value = attribute->Ivalue();
            if (m_strCompensationName == name.in() && m_strCompensationValue == WideToNative(value.in())) {
                result = 1;
                break;
            }
        }
    });
    return kind == ServerFailure::System ? 0 : result;
}

// --- Declaration and import blocks. ---

CString CRZTemplate::get_declaration(int force)
{
    refresh_declaration(force);
    return m_strDeclaration;
}

int CRZTemplate::refresh_declaration(int force)
{
    return RefreshBlock(kDeclaration, m_strDeclaration, m_bDeclarationLoaded, force);
}

int CRZTemplate::update_declaration(const CString& strText)
{
    return UpdateBlock(kDeclaration, m_strDeclaration, m_bDeclarationLoaded, strText);
}

CString CRZTemplate::get_import(int force)
{
    refresh_import(force);
    return m_strImport;
}

int CRZTemplate::refresh_import(int force)
{
    return RefreshBlock(kImport, m_strImport, m_bImportLoaded, force);
}

int CRZTemplate::update_import(const CString& strText)
{
    return UpdateBlock(kImport, m_strImport, m_bImportLoaded, strText);
}

int CRZTemplate::RefreshBlock(const char* pszProperty, CString& strBlock, int& bLoaded, int force)
{
    if (force == 0 && bLoaded)
        return 1;
    if (!MayCall())
        return 0;

    IdlStubs::IReposProperty_var property;
    long nCount = 0;
    switch (RunStep(*this, false, [&] {
        property = m_pTemplate->IgetProperty(pszProperty);
        IdlStubs::IReposAttribute_var count = property->IfindAttribute(kCount);
        CORBA::WString_var value = count->Ivalue();
        nCount = std::atol(WideToNative(value.in()).GetString());
    })) {
    case ServerFailure::None: break;
    case ServerFailure::ServerError: // no block stored
        strBlock.Empty();
        bLoaded = 1;
        return 1;
    default: return 0; // the server did not answer: the cached block stays
    }

    CString strText;
    const ServerFailure::Kind kind = RunStep(*this, true, [&] {
        for (long i = 1; i <= nCount; ++i) {
            IdlStubs::IReposAttribute_var entry = property->IfindAttribute(EntryName(static_cast<int>(i)));
            CORBA::WString_var value = entry->Ivalue();
            strText += WideToNative(value.in());
            strText += "\r\n";
        }
    });
    if (kind != ServerFailure::None && kind != ServerFailure::ServerError)
        return 0;
    strBlock = strText;
    bLoaded = 1;
    return 1;
}

// The new block is built in a property object of its own, "Count" last, and
// only then takes the place of the stored one: a failure on the way leaves
// the stored block as it was.
int CRZTemplate::UpdateBlock(const char* pszProperty, CString& strBlock, int& bLoaded, const CString& strText)
{
    if (!MayCall())
        return 0;
    const std::vector<CString> lines = SplitBlock(strText, m_nLastCutLine);

    IdlStubs::IReposProperty_var fresh;
    if (RunStep(*this, true, [&] {
            fresh = m_pTemplate->IcreateEmptyProperty(pszProperty);
            int nLine = 0;
            for (const CString& strLine : lines) {
                CORBA::WString_var value = NativeToWide(strLine);
                fresh->IaddAttribute(EntryName(++nLine), 0, value.in());
            }
            CString strCount;
            strCount.Format("%d", static_cast<int>(lines.size()));
            CORBA::WString_var count = NativeToWide(strCount);
            fresh->IaddAttribute(kCount, 0, count.in());
        }) != ServerFailure::None)
        return 0;

    // The stored block, kept to be put back when the new one is refused.
    IdlStubs::IReposProperty_var stored;
    GuardedCall("", CallVariant::Silent, [&] {
        stored = m_pTemplate->IgetProperty(pszProperty);
        m_pTemplate->IdeleteProperty(pszProperty);
    });
    if (RunStep(*this, true, [&] { m_pTemplate->IaddProperty(fresh.in()); }) != ServerFailure::None) {
        if (!CORBA::is_nil(stored.in()))
            GuardedCall("", CallVariant::Silent, [&] { m_pTemplate->IaddProperty(stored.in()); });
        return 0;
    }

    const int result = Isave();
    strBlock = strText;
    bLoaded = 1;
    return result;
}

} // namespace srvlink2
