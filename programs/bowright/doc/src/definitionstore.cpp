/*
 * Checks definitions before use, writes them to a project and tells the console about them.
 * ValidateDefinition walks a definition and the ones it contains, sending lines to the host's
 * results bar and counting errors in a total shared by the whole run, so ResetCheckRun belongs
 * before a new run. SaveToProject asks for the location, exports, announces and only then changes
 * the state flags; a failure at any of these steps returns early and leaves the flags unset.
 * MarkSavedAndRefresh clears the modified mark of definitions and their open windows.
 */
#include <bowrightdoc/definitionstore.h>

#include <bowrightdoc/cboimpexp.h>
#include <bowrightdoc/cbowrightdoc.h>
#include <bowrightdoc/cbowrighthost.h>

#include "textformat_p.h"

#include <bowrightdocids.h>

#include <srvlink/qvobjtype.h>
#include <srvlink2/agentproperty.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/reporter.h>
#include <srvlink2/ztcommsexception.h>
#include <srvlink2/ztsysdesk.h>

#include <utils/resourcedll.h>
#include <utils/utilfunc.h>

#include <afx/coledatetime.h>
#include <afx/msgbox.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace bowright {

using srvlink2::CBODefAttr;
using srvlink2::CBODefAttrArray;
using srvlink2::CDataManager;
using srvlink2::CPointerArray;
using srvlink2::CRZBusObjDef;
using srvlink2::ZtCommsException;
using srvlink2::ztSysdesk;

namespace {

// Names compared as the definitions' names are: exactly.
std::set<CString>& Visited()
{
    static std::set<CString> visited;
    return visited;
}

// Errors of the run, over all nested definitions; notices are not counted.
int g_nErrors = 0;

void Line(const CString& strText)
{
    GetBowrightHost().AddResultLine(strText, BR_RESULT_NEXT);
}

// An error: a line, and one more in the count.
void Error(UINT nId, std::initializer_list<CString> values = {})
{
    Line(FillIn(DllLoadString(nId), values));
    ++g_nErrors;
}

void Notice(UINT nId, std::initializer_list<CString> values)
{
    Line(FillIn(DllLoadString(nId), values));
}

bool Contains(const CString& strText, const char* pszPart)
{
    return strText.Find(pszPart) >= 0;
}

// The whole text has to fit the pattern, so "12abc" does not pass as a whole number.
bool Matches(const CString& strText, const std::regex& pattern)
{
    return std::regex_match(std::string(static_cast<const char*>(strText)), pattern);
}

// Case is ignored, and empty names are compared too: two unnamed verbs that were kept for their
// application info count as duplicates.
bool HasDuplicateVerbNames(CRZBusObjDef* pDef)
{
    srvlink2::CBODefVerbArray* verbs = pDef->GetVerbs(0);
    for (INT_PTR i = 0; i < verbs->GetSize(); ++i)
        for (INT_PTR j = i + 1; j < verbs->GetSize(); ++j)
            if (verbs->GetAt(i)->m_strName.CompareNoCase(verbs->GetAt(j)->m_strName) == 0)
                return true;
    return false;
}

// Looks on both sides of the index, so it is true for every member of a group of equal names, not
// just for the later ones.
bool HasDuplicateAttributeName(CBODefAttrArray* pAttrs, INT_PTR nIndex)
{
    const CString& name = pAttrs->GetAt(nIndex)->m_strName;
    for (INT_PTR i = 0; i < pAttrs->GetSize(); ++i)
        if (i != nIndex && pAttrs->GetAt(i)->m_strName.CompareNoCase(name) == 0)
            return true;
    return false;
}

// The default value against the attribute's type; notices only.
void CheckDefault(CBODefAttr* pAttr)
{
    static const std::regex whole("[ \\t]*[+-]?[0-9]+[ \\t]*");
    // Accepts digits before or after the point and an optional exponent: "1.", ".5" and "2e10"
    // fit, a lone "." does not.
    static const std::regex real("[ \\t]*[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?[ \\t]*");
    const CString& type = pAttr->m_strType;
    CString trimmed = pAttr->m_strDefault;
    trimmed.Trim();
    // The type is matched by a part of its name and the first match decides. Only lower-case
    // "true" and "false" pass, blanks around them are ignored, and "True" brings a notice.
    if (Contains(type, "Boolean")) {
        if (!trimmed.IsEmpty() && trimmed != "true" && trimmed != "false")
            Notice(IDS_BOOLEAN_DEFAULT, {pAttr->m_strName});
        return;
    }
    if (pAttr->m_strDefault.IsEmpty())
        return;
    if (Contains(type, "Integer")) {
        if (!Matches(pAttr->m_strDefault, whole))
            Notice(IDS_NUMBER_DEFAULT, {pAttr->m_strName, type});
    } else if (Contains(type, "Float") || Contains(type, "Double")) {
        if (!Matches(pAttr->m_strDefault, real))
            Notice(IDS_NUMBER_DEFAULT, {pAttr->m_strName, type});
    } else if (Contains(type, "Date") && !trimmed.IsEmpty()) {
        COleDateTime date;
        if (!date.ParseDateTime(trimmed, 0))
            Notice(IDS_DATE_DEFAULT, {pAttr->m_strName});
    }
}

} // namespace

int GetCheckErrorCount()
{
    return g_nErrors;
}

void ResetCheckRun()
{
    g_nErrors = 0;
    Visited().clear();
}

// Returns false if this definition or a contained one checked from here has an error, and goes on
// after the first error so that all get listed. It also changes the definition: empty verbs are
// deleted and a maximum length too short for its default is raised. bForXml replaces the usual
// attribute name rule with the one for XML names.
bool ValidateDefinition(CRZBusObjDef* pDef, CBODefAttr* /*pAttr*/, int bForXml)
{
    bool passed = true;
    const auto fail = [&](UINT nId, std::initializer_list<CString> values) {
        Error(nId, values);
        passed = false;
    };
    // Set before the attributes are walked, so that a contained definition leading back here finds
    // the mark and does not start a second check. The mark is not taken off on return, so a
    // definition contained in two places is checked once.
    pDef->AddState(BR_STATE_IN_RUN);
    Visited().insert(pDef->m_strName);
    GetBowrightHost().AddResultLine(FillIn(DllLoadString(IDS_CHECKING_DEFINITION), {pDef->m_strName}), BR_RESULT_FIRST);

    // Verbs: an empty one goes; the others need a valid name.
    srvlink2::CBODefVerbArray* verbs = pDef->GetVerbs(0);
    for (INT_PTR i = 0; i < verbs->GetSize();) {
        srvlink2::CBODefVerb* verb = verbs->GetAt(i);
        const CString& name = verb->m_strName;
        if (name.IsEmpty() && verb->GetAppInfo().IsEmpty()) {
            // The index stays where it is, since the next verb has moved into this place. The name
            // refers into the verb and must not be used after the delete.
            verbs->RemoveAt(i);
            delete verb;
            continue;
        }
        if (name.IsEmpty())
            fail(IDS_VERB_NO_NAME, {Number(i)});
        else if (!CUtilFunc::ValidateName(QVOBJ_BUSINESS_OBJECT, name, 0))
            fail(IDS_VERB_BAD_NAME, {name});
        else if (name.GetLength() > 80)
            fail(IDS_VERB_NAME_TOO_LONG, {name});
        ++i;
    }
    // Tested after the loop, so a definition that had nothing but empty verbs is reported as
    // having none.
    if (verbs->GetSize() == 0)
        fail(IDS_NO_VERBS, {pDef->m_strName});
    if (HasDuplicateVerbNames(pDef))
        fail(IDS_DUPLICATE_VERBS, {});

    bool hasKey = false;
    std::vector<CString> reported;
    CBODefAttrArray* attrs = pDef->GetAttrs(0);
    for (INT_PTR i = 0; i < attrs->GetSize(); ++i) {
        CBODefAttr* attr = attrs->GetAt(i);
        const CString name = attr->m_strName;
        // A key flag on the object event id does not count; some other attribute has to be a key.
        if (attr->m_bKey && name.CompareNoCase(CBODefAttr::ATTR_OBJECT_EVENT_ID) != 0)
            hasKey = true;
        // The line appears once for each name, but every attribute concerned adds to the count:
        // "Id", "ID" and "id" give one line and three errors.
        if (HasDuplicateAttributeName(attrs, i)) {
            bool seen = false;
            for (const CString& r : reported)
                seen = seen || r.CompareNoCase(name) == 0;
            if (!seen) {
                reported.push_back(name);
                Line(FillIn(DllLoadString(IDS_DUPLICATE_ATTRIBUTE), {name}));
            }
            ++g_nErrors;
            passed = false;
        }
        if (name.IsEmpty())
            fail(IDS_ATTRIBUTE_NO_NAME, {});
        if (bForXml) {
            if (CUtilFunc::IsValidXmlName(name) != XMLNAME_VALID)
                fail(IDS_ATTRIBUTE_BAD_XML_NAME, {FillIn(DesignerMessages().Lookup(18), {name})});
        } else if (!CUtilFunc::ValidateBOAttribute(name, 0)) {
            fail(IDS_ATTRIBUTE_BAD_NAME, {name});
        }
        if (attr->m_bSimpleType == 0 && attr->m_strCardinality.IsEmpty())
            fail(IDS_NO_CARDINALITY, {name});
        if (name.GetLength() > 80)
            fail(IDS_ATTRIBUTE_NAME_TOO_LONG, {name});
        if (attr->m_bSimpleType != 0 && name != CBODefAttr::ATTR_OBJECT_EVENT_ID &&
            !CUtilFunc::is_all_digits(attr->m_strMaxLength))
            fail(IDS_MAX_LENGTH_NOT_DIGITS, {name});
        // Text without leading digits gives 0 and a number too big for the type gives its largest
        // value, so the upper limit below catches that too.
        const long long maxLength = std::strtoll(attr->m_strMaxLength, nullptr, 10);
        if (maxLength < 0 || maxLength > 0x7fffffffLL)
            fail(IDS_MAX_LENGTH_RANGE, {name});
        if (attr->m_strDefault.GetLength() > maxLength && attr->m_strType == "String") {
            // Makes room for the default and one more: a default of 12 characters with a maximum
            // of 10 raises it to 13. This is a notice, but an error already reported for the old
            // length still stands.
            attr->m_strMaxLength = Number(attr->m_strDefault.GetLength() + 1);
            Notice(IDS_MAX_LENGTH_RAISED, {name});
        }
        CheckDefault(attr);
        if (attr->m_strType.IsEmpty())
            fail(IDS_ATTRIBUTE_NO_TYPE, {name});
        // Only attributes that are not simple name another definition. With A containing B and B
        // containing A, the check of B passes over its attribute of type A, because that name was
        // noted when A began. A type for which no definition is returned is not reported here.
        if (attr->m_bSimpleType == 0 && !attr->m_strType.IsEmpty() && Visited().count(attr->m_strType) == 0) {
            CDataManager* manager = CDataManager::InitInstance(pDef->GetParentProject());
            CRZBusObjDef* contained = manager->GetBO(attr->m_strType, 1, 1);
            if (contained != nullptr && (contained->GetState() & BR_STATE_IN_RUN) == 0 &&
                !ValidateDefinition(contained, attr, bForXml))
                passed = false;
        }
        Visited().erase(attr->m_strType);
    }
    if (!hasKey)
        fail(IDS_NO_KEY, {pDef->m_strName});
    return passed;
}

int SaveDefinition(CRZBusObjDef* /*pDef*/)
{
    return 0;
}

bool SaveToProject(CRZBusObjDef* pDef, const CString& strProject, int bAnnounce)
{
    srvlink2::WaitCursor wait;
    CBowrightHost& host = GetBowrightHost();
    host.ShowResultsBar();
    CString location;
    try {
        // Asked for before anything is changed, so a failure here leaves the definition as it was.
        location = ztSysdesk::getObjectLocation(strProject, pDef->m_strName, ztSysdesk::OBJECTTYPE_BO);
    } catch (ZtCommsException* e) {
        // Without the console's place nothing is written: the editor stays
        // modified and the person is told why. (Asking the bridge whether it
        // is connected would reach the silent console again and throw.)
        const std::unique_ptr<ZtCommsException> owned(e);
        const CString strText = DllLoadString(IDS_CONSOLE_FAILED) + " " + e->getMessage();
        host.AddResultLine(strText, BR_RESULT_FIRST);
        host.SetStatusText(DllLoadString(IDS_SAVE_TO_PROJECT_FAILED));
        ::MessageBox(nullptr, strText, DllLoadString(IDS_BOWRIGHT_CAPTION), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    CPointerArray one;
    one.Add(pDef);
    // The project keeps no broker files.
    pDef->SetTornixFlag(false);
    CBOImpExp engine;
    const bool written = engine.Export(one, location, BR_EXPORT_SAVE) == 0;
    host.AddResultLine(
        FillIn(DllLoadString(IDS_SAVED_TO_PROJECT),
               {DllLoadString(written ? IDS_RESULT_SUCCEEDED : IDS_RESULT_FAILED), pDef->m_strName, strProject}),
        BR_RESULT_FIRST);
    if (!written) {
        host.SetStatusText(DllLoadString(IDS_SAVE_TO_PROJECT_FAILED));
        return false;
    }
    if (bAnnounce) {
        // Read before SetDependentFlags, which sets the loaded state; afterwards a new definition
        // would look known. If the announcement fails the flags stay untouched, so the next save
        // of a new definition announces it as new again.
        const bool known = (pDef->GetState() & (srvlink2::RZ_STATE_LOADED | srvlink2::RZ_STATE_BOUND)) != 0;
        try {
            AnnounceDefinition(pDef, strProject, known ? BR_ANNOUNCE_MODIFIED : BR_ANNOUNCE_NEW);
        } catch (ZtCommsException* e) {
            // The file is written, the console was not told: the window stays modified.
            const std::unique_ptr<ZtCommsException> owned(e);
            host.AddResultLine(DllLoadString(IDS_CONSOLE_FAILED) + " " + e->getMessage(), BR_RESULT_NEXT);
            host.SetStatusText(DllLoadString(IDS_SAVE_TO_PROJECT_FAILED));
            return false;
        }
    }
    SetDependentFlags(one, srvlink2::RZ_STATE_LOADED, BR_FLAGS_ASSIGN);
    host.SetStatusText(FillIn(DllLoadString(IDS_SAVED_TO_LOCATION), {location}));
    return true;
}

// nMode speaks for pDef alone. Each dependent definition is announced by its own state, new if it
// is neither loaded nor bound and modified otherwise. A deletion is told for pDef only and leaves
// the dependents out.
void AnnounceDefinition(CRZBusObjDef* pDef, const CString& strProject, int nMode)
{
    if (pDef == nullptr)
        return;
    const long type = ztSysdesk::OBJECTTYPE_BO;
    if (nMode == BR_ANNOUNCE_DELETED) {
        ztSysdesk::objectDeleted(strProject, pDef->m_strName, type);
        return;
    }
    CPointerArray all;
    pDef->GetDependentBos(all, true);
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        auto* def = static_cast<CRZBusObjDef*>(all.GetAt(i));
        if (def == pDef) {
            if (nMode == BR_ANNOUNCE_NEW)
                ztSysdesk::objectNew(strProject, def->m_strName, type);
            else if (nMode == BR_ANNOUNCE_MODIFIED)
                ztSysdesk::objectModified(strProject, def->m_strName, type);
        } else if ((def->GetState() & (srvlink2::RZ_STATE_LOADED | srvlink2::RZ_STATE_BOUND)) == 0) {
            ztSysdesk::objectNew(strProject, def->m_strName, type);
        } else {
            ztSysdesk::objectModified(strProject, def->m_strName, type);
        }
    }
}

// Works on the dependents of each definition in the list and stops at the first null entry. Clear
// and set touch only the given bits, but assign replaces the whole state: with state 5 and bits 4,
// clear leaves 1, set leaves 5 and assign leaves 4.
int SetDependentFlags(CPointerArray& defs, unsigned long dwBits, int nOperation)
{
    INT_PTR n = 0;
    for (; n < defs.GetSize() && defs.GetAt(n) != nullptr; ++n) {
        CPointerArray all;
        static_cast<CRZBusObjDef*>(defs.GetAt(n))->GetDependentBos(all, true);
        for (INT_PTR i = 0; i < all.GetSize(); ++i) {
            auto* def = static_cast<CRZBusObjDef*>(all.GetAt(i));
            if (nOperation == BR_FLAGS_CLEAR)
                def->RemoveState(dwBits);
            else if (nOperation == BR_FLAGS_SET)
                def->AddState(dwBits);
            else if (nOperation == BR_FLAGS_ASSIGN && def->GetState() != dwBits)
                def->SetState(dwBits);
        }
    }
    return static_cast<int>(defs.GetSize());
}

void MarkSavedAndRefresh(CPointerArray& defs)
{
    for (INT_PTR i = 0; i < defs.GetSize(); ++i) {
        auto* def = static_cast<CRZBusObjDef*>(defs.GetAt(i));
        if (def == nullptr)
            continue;
        // Comes before SetModifiedFlag, which rebuilds the title at once. The star there follows
        // the definition's own condition, not the FALSE passed in.
        def->MakeSaved();
        if (CBowrightDoc* doc = GetBowrightHost().FindDocument(def))
            doc->SetModifiedFlag(FALSE);
    }
}

} // namespace bowright
