// The property lists of the connector configuration document: building them
// from the templates, dependants' visibility and values, the
// "tns:property" element, and the editor's operations.
#include <srvlink2/cconnectorpropertylists.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/reporter.h>
#include <srvlink2/ztcommsexception.h>

#include "connectorxml_p.h"
#include "crzserver_p.h"
#include "srvlinkres.h"

#include <afx/msgbox.h>

#include <xercesc/dom/DOM.hpp>

using namespace xercesc;

namespace srvlink2 {

namespace {

// Older property names and the names they were renamed to.
const char* const kRenameTable[][2] = {
    {"ConcurrentRequests", "jms.NumConcurrentRequests"},
    {"Timeout", "SynchronousRequestTimeout"},
    {"jms.BrokerName", "jms.MessageBrokerName"},
    {"QueueManager", "jms.MessageBrokerName"},
    {"QueueManagerLogin", "jms.UserName"},
    {"QueueManagerPassword", "jms.Password"},
};

const char kEncryptFailedText[] = "ERROR??????";

using connectorxml::ElementFlag;
using connectorxml::FindNamed;
using connectorxml::IsElement;

// Tags and flag texts are UTF-16 literals, so that writing a property's
// dozen elements converts only its own texts. As the document's own
// AddElement: an element given a text gets a text child, an empty one
// included (printed <x></x>); one given none has no child (printed <x/>).
DOM_Element AddTextElement(DOM_Element parent, const XMLCh* pTag, const XMLCh* pText)
{
    DOMDocument* doc = parent->getOwnerDocument();
    DOMElement* element = doc->createElement(pTag);
    if (pText != nullptr)
        element->appendChild(doc->createTextNode(pText));
    parent->appendChild(element);
    return element;
}

DOM_Element AddTextElement(DOM_Element parent, const XMLCh* pTag, const CString& strText)
{
    // Held in a named variable so that the buffer behind c_str() lives until the text node has
    // been made.
    const DOMString text = ZTDOMDocBase::CStringToDOMString(strText);
    return AddTextElement(parent, pTag, text.c_str());
}

const XMLCh* Flag(int n)
{
    return n ? u"true" : u"false";
}

void ReadLocation(DOM_Node location, QvProperty* p)
{
    // A flag whose element is absent keeps the value the property already has, so a partial
    // location changes only what it names.
    for (DOM_Node child = location->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (IsElement(child, "tns:reposController"))
            p->SetReposController(ElementFlag(child) ? 1 : 0);
        else if (IsElement(child, "tns:reposAgent"))
            p->SetReposAgent(ElementFlag(child) ? 1 : 0);
        else if (IsElement(child, "tns:localConfig"))
            p->SetLocalConfig(ElementFlag(child) ? 1 : 0);
    }
}

// Ties each property of the list that its controller's template declares as
// a dependant to that controller, so that the document's own properties
// answer IsChildOf as the template reads: the repository stores some hidden
// dependants (those of the delivery transport) by who controls them.
void LinkControllers(QvPropertyList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        QvProperty* controller = list.GetNext(pos);
        // The twin is the template property this one was built from. The template knows the
        // dependants, but the links must join the document's own properties, so each dependant is
        // looked up by name in the list.
        QvProperty* twin = controller != nullptr ? controller->GetStandardRef() : nullptr;
        if (twin == nullptr)
            continue;
        for (POSITION dpos = twin->GetDependants().GetHeadPosition(); dpos != nullptr;) {
            QvProperty* d = twin->GetDependants().GetNext(dpos);
            QvProperty* t = d != nullptr ? QvProperty::FindPropertyInList(list, d->GetName()) : nullptr;
            if (t == nullptr || t == controller)
                continue;
            t->SetHasConditions(1);
            // Looking first keeps a controller from being entered twice, for instance when the
            // template names the same dependant twice.
            if (t->GetControllingProperties().Find(controller) == nullptr)
                t->GetControllingProperties().AddTail(controller);
        }
    }
}

} // namespace

CConnectorPropertyLists::CConnectorPropertyLists() = default;

CConnectorPropertyLists::~CConnectorPropertyLists()
{
    // The template's list is deleted last, because the application properties point into it
    // through their standard references.
    ClearProperties();
    QvProperty::DeleteProperties(m_appTmpProperties);
}

void CConnectorPropertyLists::ClearProperties()
{
    QvProperty::DeleteProperties(m_dataHandlerProperties);
    QvProperty::DeleteProperties(m_appProperties);
    QvProperty::DeleteProperties(m_stdProperties);
}

// ---- encryption ----

bool CConnectorPropertyLists::EncryptValue(const CString& strClear, CString& strResult)
{
    // Both directions use the one key in m_strEncryptionKey. Failure can show as a false result or
    // as a thrown ZtCommsException pointer, and callers handle both.
    return Console().getEncrypt(strClear, m_strEncryptionKey, strResult);
}

bool CConnectorPropertyLists::DecryptValue(const CString& strCipher, CString& strResult)
{
    return Console().getDecrypt(strCipher, m_strEncryptionKey, strResult);
}

bool CConnectorPropertyLists::GenerateKey(CString& strKey)
{
    return Console().GenKey(strKey);
}

void CConnectorPropertyLists::ShowCryptError(const CString& strDetail)
{
    // The heading and the reason only: the key is never part of a message.
    const CString text = SrvlinkLoadString(IDS_CONNECTOR_CRYPT_ERROR) + "\r\n" + strDetail;
    ReportMessage(text, MB_OK | MB_ICONERROR);
}

bool CConnectorPropertyLists::EnsureEncryptionKey()
{
    // A key that is present is kept: values already encrypted with it could not be read with
    // another one.
    if (!m_strEncryptionKey.IsEmpty())
        return true;
    CString key;
    try {
        // An empty key counts as a failure even when the generator reports success.
        if (!GenerateKey(key) || key.IsEmpty()) {
            ShowCryptError(" ztSysdesk::GenKey");
            return false;
        }
    } catch (ZtCommsException* e) {
        // The exception is thrown as a pointer, so the handler has to delete it once its message
        // has been used.
        ShowCryptError(e->GetMessage());
        delete e;
        return false;
    }
    // Stored only after every test has passed. After a failure the member is still empty, and the
    // next call tries again.
    m_strEncryptionKey = key;
    return true;
}

// ---- look-ups ----

QvProperty* CConnectorPropertyLists::GetStdProperty(const char* pszName)
{
    return FindNamed(m_stdProperties, pszName);
}

QvProperty* CConnectorPropertyLists::FindAppTmpProperty(const char* pszName)
{
    return FindNamed(m_appTmpProperties, pszName);
}

QvProperty* CConnectorPropertyLists::GetAppProperty(const char* pszName)
{
    return FindNamed(m_appProperties, pszName);
}

CString CConnectorPropertyLists::needNameChange(const CString& strName)
{
    // Whole names are compared without regard to case, and an empty result means that no renaming
    // applies. "queuemanager" gives "jms.MessageBrokerName", while "jms.UserName" matches no older
    // name and gives the empty text.
    for (const auto& entry : kRenameTable)
        if (strName.CompareNoCase(entry[0]) == 0)
            return entry[1];
    return CString();
}

// ---- building the lists from the templates ----

void CConnectorPropertyLists::InitialConnectorProperties()
{
    // The order matters: the template must be loaded before it is copied, and the copies must
    // exist before they are linked and their visibility is worked out. LoadStdProperties only
    // appends, so m_stdProperties should be empty on entry.
    QvProperty::LoadStandard();
    LoadStdProperties(QvProperty::m_stdProperties, m_stdProperties);
    LinkControllers(m_stdProperties);
    _CheckAllVisibility(m_stdProperties, true);
    if (!m_strAppTemplatePath.IsEmpty()) {
        QvProperty::LoadAppTemplateFile(m_strAppTemplatePath, m_appTmpProperties);
        LoadAppProperties(m_appTmpProperties, m_appProperties, false);
        _CheckAllVisibility(m_appProperties, false);
    }
}

void CConnectorPropertyLists::LoadStdProperties(QvPropertyList& source, QvPropertyList& target)
{
    for (POSITION pos = source.GetHeadPosition(); pos != nullptr;) {
        QvProperty* s = source.GetNext(pos);
        if (s == nullptr)
            continue;
        auto* p = new QvProperty(s->GetName(), s->GetValue(), s->GetType(), s->GetUpdateMethod(), QV_STATE_NEW);
        // This reference leads back to the template's dependants and conditions; CheckVisibility
        // does nothing for a property without it.
        p->SetStandardRef(s);
        // The twin's texts, also for a child whose name stands only among
        // the template's children (the constructor looks at the top level).
        p->SetDescription(s->GetDescription());
        p->SetValueLabel(s->GetValueLabel());
        SetDefaultValue(p, s);
        p->SetEncrypted(s->IsEncrypted());
        target.AddTail(p);
        // The children are copied by the same steps into the new property's own list, and the loop
        // after it ties this level to its parent; deeper levels were tied inside the recursion.
        LoadStdProperties(s->GetChildren(), p->GetChildren());
        for (POSITION cpos = p->GetChildren().GetHeadPosition(); cpos != nullptr;)
            p->GetChildren().GetNext(cpos)->SetParent(p);
    }
}

void CConnectorPropertyLists::LoadAppProperties(QvPropertyList& source, QvPropertyList& target, bool bExisting)
{
    POSITION targetPos = target.GetHeadPosition();
    for (POSITION pos = source.GetHeadPosition(); pos != nullptr;) {
        QvProperty* s = source.GetNext(pos);
        if (s == nullptr)
            continue;
        QvProperty* p = nullptr;
        // At the top level properties are created as copies of the template's. The recursion
        // passes true and creates nothing: it walks the children the copy already has, in step
        // with the template's by position, so both lists must be in the same order.
        if (!bExisting) {
            p = new QvProperty(s->GetName(), s->GetValue(), s->GetType(), s->GetUpdateMethod(), QV_STATE_NEW);
            p->CopyProperty(*s);
            p->SetStandardRef(s);
        } else {
            if (targetPos == nullptr)
                break;
            p = target.GetNext(targetPos);
            if (p == nullptr)
                continue;
            p->SetStandardRef(s);
        }
        // The entries are rebuilt from the template's defaults, and each default is also set as
        // the value, so the last one remains. With defaults "a" and "b" and a maximum of 3, the
        // entries become "a", "b" and an empty one, and the value is "b". More defaults than the
        // maximum are all kept.
        CArray<QvPropertyValue>& values = p->GetMultipleValues();
        values.RemoveAll();
        const CArray<QvPropertyValue>& defaults = s->GetDefaultValues();
        for (INT_PTR i = 0; i < defaults.GetSize(); ++i) {
            p->SetDefaultValue(defaults[i].GetValue());
            p->SetValue(defaults[i].GetValue());
            values.Add(defaults[i]);
        }
        while (values.GetSize() < p->GetMaxMultipleValues())
            values.Add(QvPropertyValue());
        if (!bExisting)
            target.AddTail(p);
        LoadAppProperties(s->GetChildren(), p->GetChildren(), true);
    }
}

void CConnectorPropertyLists::SetDefaultValue(QvProperty* pProperty, QvProperty* pTwin)
{
    if (pProperty == nullptr || pTwin == nullptr)
        return;
    CArray<QvFunctionPattern>& patterns = pTwin->GetFunctionPatterns();
    if (patterns.IsEmpty()) {
        pProperty->SetDefaultValue(pTwin->GetValue());
        return;
    }
    // Only the first pattern is looked at. With a pattern of another kind the property keeps the
    // value it was constructed with and gets no default here.
    if (patterns[0].GetToDoInfo() != QvFunctionPattern::CONNECTOR_NAME)
        return;
    CString value;
    patterns[0].DoCommand(value, m_strConnectorName);
    value.MakeUpper();
    // The upper-cased result becomes the current value, while the default stays the template's own
    // text, so the two can differ from the start.
    pProperty->SetValue(value);
    pProperty->SetDefaultValue(pTwin->GetValue());
}

// ---- dependants ----

void CConnectorPropertyLists::_CheckAllVisibility(QvPropertyList& list, bool bStandard)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        QvProperty* p = list.GetNext(pos);
        if (p != nullptr)
            _CheckPropsVisibility(p, bStandard);
    }
}

int CConnectorPropertyLists::_CheckPropsVisibility(QvProperty* pProperty, bool bStandard)
{
    // The set starts empty for each outer call and holds the controllers on the path now being
    // evaluated.
    std::set<QvProperty*> active;
    return CheckVisibility(pProperty, bStandard, active);
}

int CConnectorPropertyLists::CheckVisibility(QvProperty* pProperty, bool bStandard, std::set<QvProperty*>& active)
{
    // The result is 1 if a dependant at any depth changed its visibility, read-only state or
    // value, and 0 otherwise.
    QvProperty* twin = pProperty != nullptr ? pProperty->GetStandardRef() : nullptr;
    if (twin == nullptr)
        return 0;
    // A template whose dependants lead back to a property being evaluated
    // would otherwise never end.
    if (!active.insert(pProperty).second)
        return 0;
    QvPropertyList& list = bStandard ? m_stdProperties : m_appProperties;
    int nResult = 0;
    for (POSITION pos = twin->GetDependants().GetHeadPosition(); pos != nullptr;) {
        // Here d is the template's dependant, which carries the conditions, and t is the
        // document's property of the same name, which gets changed.
        QvProperty* d = twin->GetDependants().GetNext(pos);
        QvProperty* t = d != nullptr ? QvProperty::FindPropertyInList(list, d->GetName()) : nullptr;
        if (t == nullptr || t == pProperty)
            continue;
        const QvProperty::QvDependency* winner = nullptr;
        bool bHiddenByController = false;
        for (POSITION cpos = d->GetConditions().GetHeadPosition(); cpos != nullptr;) {
            const QvProperty::QvDependency* c = d->GetConditions().GetNext(cpos);
            // A hidden controller hides its dependants whatever its value is. Otherwise the first
            // condition that accepts the value wins, so the order of the conditions counts. A
            // dependant with no conditions finds no winner and is hidden.
            if (!pProperty->IsVisible()) {
                bHiddenByController = true;
                break;
            }
            if (c->IsOpValid(pProperty->GetValue())) {
                winner = c;
                break;
            }
        }
        if (bHiddenByController || winner == nullptr) {
            if (t->IsVisible()) {
                t->SetVisible(0);
                nResult = 1;
            }
        } else {
            bool bChanged = !t->IsVisible() || t->IsReadOnly() != winner->m_nReadOnly;
            if (!winner->m_strValue.IsEmpty()) {
                // The old read-only state counts too, which is why SetReadOnly comes after this
                // block. A property locked at "10" that moves to an editable condition with "20"
                // takes "20" and can then be edited; had the state been updated first, "10" would
                // have stayed.
                if (winner->m_nReadOnly || t->IsReadOnly()) {
                    bChanged |= t->SetValue(winner->m_strValue) != 0;
                } else if (t->GetValue().IsEmpty()) {
                    // An empty editable property prefers its own default to the condition's text:
                    // default "5" and condition "10" give "5", and without a default "10" is used.
                    const CString value = t->GetDefaultValue().IsEmpty() ? winner->m_strValue : t->GetDefaultValue();
                    bChanged |= t->SetValue(value) != 0;
                } else if (!bStandard && t->GetConditionValueTaken().IsEmpty()) {
                    // An application property that already has a value takes the condition's value
                    // once. The recorded text then keeps later evaluations from overwriting what
                    // the user enters.
                    bChanged |= t->SetValue(winner->m_strValue) != 0;
                    t->SetConditionValueTaken(winner->m_strValue);
                }
            }
            t->SetReadOnly(winner->m_nReadOnly);
            t->SetVisible(1);
            if (bChanged)
                nResult = 1;
        }
        // Done after t has its new value and visibility, because the next level is judged by them.
        // It also runs for a hidden t, so that hiding spreads down the whole chain.
        if (CheckVisibility(t, bStandard, active) == 1)
            nResult = 1;
    }
    // Removed again on the way out, so the set blocks only cycles: a property reached over two
    // separate branches is evaluated in both.
    active.erase(pProperty);
    return nResult;
}

// ---- the editor's operations ----

bool CConnectorPropertyLists::_SetProperty(QvPropertyList& list, const char* pszName, const char* pszValue,
                                           bool bRecheck, bool bStandard)
{
    QvProperty* p = FindNamed(list, pszName);
    if (p == nullptr)
        return false;
    // The result does not tell whether the property was found or set. True means that the change
    // altered at least one dependant; a changed value without such an effect only marks the
    // document as modified.
    if (p->SetValue(pszValue)) {
        SetPropertiesModified();
        if (_CheckPropsVisibility(p, bStandard) == 1)
            return true;
    }
    // With bRecheck the dependants are evaluated even though the value is the same as before.
    if (bRecheck)
        return _CheckPropsVisibility(p, bStandard) == 1;
    return false;
}

bool CConnectorPropertyLists::SetStdProperty(const char* pszName, const char* pszValue, bool bRecheck)
{
    return _SetProperty(m_stdProperties, pszName, pszValue, bRecheck, true);
}

bool CConnectorPropertyLists::SetAppProperty(const char* pszName, const char* pszValue, bool bRecheck)
{
    return _SetProperty(m_appProperties, pszName, pszValue, bRecheck, false);
}

namespace {

// Depth first: the first property of that name decides.
bool ValidateIn(QvPropertyList& list, const char* pszName, const char* pszValue, bool& bFound)
{
    bool bResult = false;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr && !bFound;) {
        QvProperty* p = list.GetNext(pos);
        if (p == nullptr)
            continue;
        if (p->GetName() != pszName) {
            // bFound is shared by all levels, so a match deep inside a child list also ends the
            // loops above it, and its verdict is carried up through bResult.
            if (ValidateIn(p->GetChildren(), pszName, pszValue, bFound))
                bResult = true;
            continue;
        }
        bFound = true;
        // A value that is present and either unmodified or hidden is accepted without looking at
        // pszValue. An empty value, or one that is both modified and visible, goes through
        // ValidateValue.
        if (!p->GetValue().IsEmpty() && ((p->GetState() & QV_STATE_MODIFIED) == 0 || !p->IsVisible()))
            return true;
        return p->ValidateValue(pszValue) != 0;
    }
    return bResult;
}

} // namespace

bool CConnectorPropertyLists::_ValidateProperty(QvPropertyList& list, const char* pszName, const char* pszValue)
{
    if (pszName == nullptr)
        return false;
    bool bFound = false;
    return ValidateIn(list, pszName, pszValue, bFound);
}

bool CConnectorPropertyLists::ValidateStdProperty(const char* pszName, const char* pszValue)
{
    return _ValidateProperty(m_stdProperties, pszName, pszValue);
}

bool CConnectorPropertyLists::_RemoveProperty(QvPropertyList& list, const char* pszName)
{
    bool bResult = false;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos past the element, so its own position is saved for RemoveAt; pos
        // already points beyond the element that is removed.
        const POSITION here = pos;
        QvProperty* p = list.GetNext(pos);
        if (p == nullptr)
            continue;
        if (p->GetName() != pszName) {
            // A removal among the children does not end the loop. With X under both A and B, both
            // are removed, whereas a match in this list itself ends the search at once.
            if (!p->GetChildren().IsEmpty() && _RemoveProperty(p->GetChildren(), pszName))
                bResult = true;
            continue;
        }
        p->AddState(QV_STATE_REMOVED);
        // The children go first, while the property that holds their list still exists; the
        // property is then unlinked from its list before it is deleted.
        QvProperty::DeleteProperties(p->GetChildren());
        list.RemoveAt(here);
        delete p;
        SetPropertiesModified();
        return true;
    }
    return bResult;
}

void CConnectorPropertyLists::RemoveAppProperty(const char* pszName)
{
    if (pszName != nullptr)
        _RemoveProperty(m_appProperties, pszName);
}

void CConnectorPropertyLists::DeleteAppProperties()
{
    // The document is marked as modified only if DeleteProperties reports that it did something,
    // so emptying an empty list need not count as a change.
    if (QvProperty::DeleteProperties(m_appProperties))
        SetPropertiesModified();
}

void CConnectorPropertyLists::CopyUserProperties(const CConnectorPropertyLists* pOther)
{
    // The old properties are deleted in any case, so a null source leaves the list empty.
    QvProperty::DeleteProperties(m_appProperties);
    if (pOther != nullptr)
        QvProperty::CopyProperties(m_appProperties, pOther->m_appProperties);
}

bool CConnectorPropertyLists::AddUserProperty(QvProperty* pProperty, QvProperty* pAnchor, bool bAsChild)
{
    if (pProperty == nullptr)
        return false;
    // There are three places for the new property: below the anchor, beside an anchor that has a
    // parent, or at the end of the top level. On true the list holds the pointer and deletes it
    // later; on false it stays with the caller.
    if (pAnchor != nullptr && bAsChild) {
        // A true answer from IsUnique turns the property down, here and in the two tests below.
        if (QvProperty::IsUnique(pAnchor->GetChildren(), pProperty))
            return false;
        pAnchor->GetChildren().AddTail(pProperty);
        pProperty->SetParent(pAnchor);
        return true;
    }
    if (pAnchor != nullptr && pAnchor->GetParent() != nullptr) {
        QvProperty* parent = pAnchor->GetParent();
        if (QvProperty::IsUnique(parent->GetChildren(), pProperty))
            return false;
        parent->GetChildren().AddTail(pProperty);
        pProperty->SetParent(parent);
        return true;
    }
    // Asking for a child without an anchor fails. An anchor that is itself at the top level has no
    // parent and leads here, so the property goes to the end of the list and not next to the
    // anchor.
    if (bAsChild || QvProperty::IsUnique(m_appProperties, pProperty))
        return false;
    m_appProperties.AddTail(pProperty);
    return true;
}

bool CConnectorPropertyLists::AddDataHandlerProp(const char* pszName, const CString& strValue)
{
    QvProperty* p = QvProperty::FindPropertyInList(m_dataHandlerProperties, pszName);
    if (p != nullptr)
        p->SetValue(strValue);
    else
        m_dataHandlerProperties.AddTail(new QvProperty(pszName, strValue, QV_TYPE_STRING, "system restart"));
    return true;
}

// ---- reading the "tns:property" element ----

CString CConnectorPropertyLists::ReadValue(DOM_Node element, QvProperty* pProperty)
{
    // A value written with its blanks preserved is read back with them.
    CString text;
    // With the attribute set, the direct text nodes are joined untouched, since a value may be
    // spread over several of them.
    if (GetAttributeString(element, "xml:space") == "preserve") {
        for (DOM_Node child = element->getFirstChild(); child != nullptr; child = child->getNextSibling())
            if (child->getNodeType() == DOMNode::TEXT_NODE)
                text += ZTDOMDocBase::DOMToCString(child->getNodeValue());
    } else {
        text = GetElementText(element);
    }
    // The property's encrypted flag decides, so callers must set it before they read a value.
    if (!pProperty->IsEncrypted())
        return text;
    CString clear;
    bool bDecrypted = false;
    try {
        bDecrypted = DecryptValue(text, clear);
    } catch (ZtCommsException* e) {
        ShowCryptError(e->GetMessage());
        delete e;
    }
    if (bDecrypted)
        return clear;
    // Kept as read, and written back as read: never encrypted twice.
    pProperty->GetSealedValues().Add(text);
    return text;
}

QvProperty* CConnectorPropertyLists::_LoadProperty(DOM_Node element, QvPropertyList& list, bool bStandard)
{
    CString strName, strType, strDescription, strUpdateMethod, strCustomerFlag;
    bool bEncrypted = false, bRequired = false, bDeprecated = false, bOverridden = false;
    // This first pass collects the name, type and flags, and values wait for a second one. The
    // writer puts "tns:value" before "tns:isEncrypted", so reading in a single pass would take an
    // encrypted value for clear text.
    for (DOM_Node child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (IsElement(child, "tns:name"))
            strName = GetElementText(child);
        else if (IsElement(child, "tns:type"))
            strType = GetElementText(child);
        else if (IsElement(child, "tns:description"))
            strDescription = GetElementText(child);
        else if (IsElement(child, "tns:updateMethod"))
            strUpdateMethod = GetElementText(child);
        else if (IsElement(child, "tns:isEncrypted"))
            bEncrypted = ElementFlag(child);
        else if (IsElement(child, "tns:isRequired"))
            bRequired = ElementFlag(child);
        else if (IsElement(child, "tns:IsDeprecated"))
            bDeprecated = ElementFlag(child);
        else if (IsElement(child, "tns:IsOverridden"))
            bOverridden = ElementFlag(child);
        else if (IsElement(child, "tns:CustomerFlag"))
            strCustomerFlag = GetElementText(child);
    }
    // Renamed before the look-up, so that a document with an older name updates the property known
    // by the newer one.
    const CString strNewName = needNameChange(strName);
    if (!strNewName.IsEmpty())
        strName = strNewName;

    // A standard element updates the property of its name in the list it is
    // read into (the standard list, or its parent's children); one that the
    // template does not know stays a standard property, so that it is
    // written back where it was read.
    QvProperty* p = bStandard ? QvProperty::FindPropertyInList(list, strName) : nullptr;
    const bool bFound = p != nullptr;
    // For a known standard property only the description and the encrypted flag are taken over at
    // this point; its type, update method and the remaining flags stay as the template gave them.
    if (bFound) {
        p->SetDescription(strDescription);
        p->SetEncrypted(bEncrypted ? 1 : 0);
    } else {
        p = new QvProperty(strName, "", QvProperty::GetPropType(strType),
                           strUpdateMethod.IsEmpty() ? "agent restart" : strUpdateMethod.GetString());
        p->SetDescription(strDescription);
        p->SetEncrypted(bEncrypted ? 1 : 0);
        list.AddTail(p);
        p->SetValidRequired(bRequired ? 1 : 0);
        p->SetDeprecated(bDeprecated ? 1 : 0);
        p->SetOverridden(bOverridden ? 1 : 0);
        p->SetCustomerFlag(p->GetCustomerFlag(strCustomerFlag));
    }

    for (DOM_Node child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (IsElement(child, "tns:value")) {
            const CString t = ReadValue(child, p);
            if (!bStandard) {
                // Each value element adds an entry, and SetValue leaves the last one as the
                // current value: "a" followed by "b" gives two entries and the value "b".
                p->GetValueTexts().Add(t);
                QvPropertyValue entry;
                entry.SetValue(t);
                p->GetMultipleValues().Add(entry);
                p->SetValue(t);
            } else if (!bFound) {
                p->SetValue(t);
            } else {
                p->SetValue(t);
                if (strName.CompareNoCase("RepositoryDirectory") == 0) {
                    // The broker type follows from the directory's value first and from BrokerType
                    // second. BrokerType is taken as it stands at this moment, so a "tns:property"
                    // for it that comes later in the document has no influence here.
                    QvProperty* broker = GetStdProperty("BrokerType");
                    if (t.CompareNoCase("<REMOTE>") == 0)
                        m_brokerType = HBX_BROKER;
                    else if (broker != nullptr && broker->GetValue().CompareNoCase("HALVEX") == 0)
                        m_brokerType = HALVEX_BROKER;
                    else
                        m_brokerType = TORNIX_BROKER;
                }
                // Dependants are evaluated after each value, so they follow what the document has
                // supplied so far.
                _CheckPropsVisibility(p, true);
            }
        } else if (IsElement(child, "tns:location")) {
            ReadLocation(child, p);
        } else if (IsElement(child, "tns:property")) {
            // The child is read into this property's own list, so a standard child is matched by
            // name among its siblings and not in the whole document. The result is never null.
            QvProperty* kid = _LoadProperty(child, p->GetChildren(), bStandard);
            kid->SetParent(p);
        }
    }
    // The number of entries becomes the maximum: a property read with three value elements allows
    // three.
    if (!bStandard)
        p->SetMaxMultipleValues(static_cast<int>(p->GetMultipleValues().GetSize()));
    return p;
}

QvProperty* CConnectorPropertyLists::_LoadDataHandlerProperty(DOM_Node element, QvPropertyList& list)
{
    CString strName;
    bool bEncrypted = false;
    for (DOM_Node child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (IsElement(child, "tns:name"))
            strName = GetElementText(child);
        else if (IsElement(child, "tns:isEncrypted"))
            bEncrypted = ElementFlag(child);
    }
    // A new property is appended for each element, without looking for one of the same name. The
    // type and update method are fixed, so those elements are not read.
    auto* p = new QvProperty(strName, "", QV_TYPE_STRING, "system restart");
    p->SetEncrypted(bEncrypted ? 1 : 0);
    list.AddTail(p);
    for (DOM_Node child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (IsElement(child, "tns:value"))
            p->SetValue(ReadValue(child, p));
        else if (IsElement(child, "tns:location"))
            ReadLocation(child, p);
    }
    return p;
}

// ---- writing the "tns:property" element ----

bool CConnectorPropertyLists::WriteValue(DOM_Element parent, QvProperty* pProperty, const CString& strValue,
                                         bool bStandard)
{
    CString text = strValue;
    bool bOk = true;
    // Text that could not be decrypted on loading is recognised as sealed and is written
    // unchanged.
    if (pProperty->IsEncrypted() && !pProperty->IsSealedValue(strValue)) {
        CString sealed;
        try {
            bOk = EncryptValue(strValue, sealed);
            if (!bOk)
                ShowCryptError(" ztSysdesk::getEncrypt");
        } catch (ZtCommsException* e) {
            ShowCryptError(e->GetMessage());
            delete e;
            bOk = false;
        }
        // After a failure a standard property still gets a value element with the placeholder
        // text, while an application property gets none. Both return false, so the caller learns
        // of it either way.
        if (bOk)
            text = sealed;
        else if (bStandard)
            text = kEncryptFailedText;
        else
            return false; // no clear text in the file
    }
    DOM_Element element = AddTextElement(parent, u"tns:value", text);
    // ReadValue looks for this attribute; without it, it would read the text by the other route.
    element->setAttribute(u"xml:space", u"preserve");
    return bOk;
}

bool CConnectorPropertyLists::_AddToDomProperties(QvProperty* pProperty, DOM_Element parent, bool bStandard)
{
    // A hidden property is left out together with its children, and this counts as success.
    if (pProperty == nullptr || !pProperty->IsVisible())
        return true;
    bool bOk = true;
    // Built apart and added to parent when complete: each insertion into a
    // detached element checks a short chain of ancestors, not the document's.
    DOM_Element element = parent->getOwnerDocument()->createElement(u"tns:property");
    AddTextElement(element, u"tns:name", pProperty->GetName());
    AddTextElement(element, u"tns:type", pProperty->GetTypeString());
    if (bStandard) {
        // The &= operator does not short-circuit, so a failed value is remembered in the result
        // while the other values and children are still written.
        bOk &= WriteValue(element, pProperty, pProperty->GetValue(), true);
    } else {
        const CArray<QvPropertyValue>& values = pProperty->GetMultipleValues();
        // Empty entries are written as well, so the count survives a round trip: three entries
        // with only the first filled give three value elements, and loading sets the maximum back
        // to 3.
        for (INT_PTR i = 0; i < values.GetSize(); ++i)
            bOk &= WriteValue(element, pProperty, values[i].GetValue(), false);
        // A value set without entries is written all the same, so that it
        // survives the next load.
        if (values.IsEmpty() && !pProperty->GetValue().IsEmpty())
            bOk &= WriteValue(element, pProperty, pProperty->GetValue(), false);
    }
    AddTextElement(element, u"tns:description", pProperty->GetDescription());
    AddTextElement(element, u"tns:updateMethod", pProperty->GetUpdateMethod());
    // The cast selects the overload for XMLCh text. A null text gives an element without a text
    // child, which then serves as the container for the three flags.
    DOM_Element location = AddTextElement(element, u"tns:location", static_cast<const XMLCh*>(nullptr));
    AddTextElement(location, u"tns:reposController", Flag(pProperty->GetReposController()));
    AddTextElement(location, u"tns:reposAgent", Flag(pProperty->GetReposAgent()));
    AddTextElement(location, u"tns:localConfig", Flag(pProperty->GetLocalConfig()));
    AddTextElement(element, u"tns:isEncrypted", Flag(pProperty->IsEncrypted()));
    // These four elements belong to application properties only. For a known standard property the
    // loader does not apply them.
    if (!bStandard) {
        AddTextElement(element, u"tns:isRequired", Flag(pProperty->IsValidRequired()));
        AddTextElement(element, u"tns:IsDeprecated", Flag(pProperty->IsDeprecated()));
        AddTextElement(element, u"tns:IsOverridden", Flag(pProperty->IsOverridden()));
        AddTextElement(element, u"tns:CustomerFlag", pProperty->GetCustomerFlagString());
    }
    // The children are nested in this property's element, which matches the way _LoadProperty
    // reads them back.
    for (POSITION pos = pProperty->GetChildren().GetHeadPosition(); pos != nullptr;)
        bOk &= _AddToDomProperties(pProperty->GetChildren().GetNext(pos), element, bStandard);
    parent->appendChild(element);
    return bOk;
}

bool CConnectorPropertyLists::SaveStdProperties(DOM_Element parent)
{
    bool bOk = true;
    // One failed property does not stop the saving; the rest are written and the result is false.
    for (POSITION pos = m_stdProperties.GetHeadPosition(); pos != nullptr;)
        bOk &= _AddToDomProperties(m_stdProperties.GetNext(pos), parent, true);
    return bOk;
}

bool CConnectorPropertyLists::SaveAppProperties(DOM_Element parent)
{
    bool bOk = true;
    for (POSITION pos = m_appProperties.GetHeadPosition(); pos != nullptr;)
        bOk &= _AddToDomProperties(m_appProperties.GetNext(pos), parent, false);
    return bOk;
}

bool CConnectorPropertyLists::SaveDataHandlerProperties(DOM_Element parent)
{
    bool bOk = true;
    // Written in the standard form: a single value, no elements for the four application flags,
    // and the placeholder text if encryption fails.
    for (POSITION pos = m_dataHandlerProperties.GetHeadPosition(); pos != nullptr;)
        bOk &= _AddToDomProperties(m_dataHandlerProperties.GetNext(pos), parent, true);
    return bOk;
}

} // namespace srvlink2
