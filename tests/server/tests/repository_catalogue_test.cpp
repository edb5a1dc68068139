// The repository object-model interfaces as the protocol library declares
// them, against tables written out by hand from the interface descriptions:
// repository id, parent, and the wire names of operations and attribute
// accessors in declaration order ("_get_X" before "_set_X"; a read-only
// attribute has no "_set_X"). The actual side is the operation table that
// omniidl produces from the IDL.

#include "sigtable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each row is the hand-written side of a comparison. Rows refer to each other by bare interface
// name, so a parent named here needs a row of its own for its operations to be found.
struct Expected {
    const char* name;
    const char* parent;     // "" for none
    // Long lists are written as several adjacent string literals that the compiler joins, so each
    // piece except the last ends in a blank. Without that blank, "IcreateEmptyMap" and
    // "IaddMapping", which meet at such a seam, would turn into one word, and the list would be
    // one operation short.
    const char* operations; // own operations, blank-separated, in order
};

// clang-format off
const Expected kRepository[] = {
  {"IReposAttribute", "",
   "_get_Iname _get_IattrType _set_IattrType _get_Ivalue _set_Ivalue _get_Idescription _set_Idescription"},
  {"IReposAttrEnum", "", "IhasMoreElements InextElement"},
  {"IReposProperty", "",
   "_get_Iname _get_InumAttributes IaddAttribute IaddAttrWithDescription IdeleteAttribute IfindAttribute "
   "IgetAllAttributes"},
  {"IReposPropEnum", "", "IhasMoreElements InextElement"},
  {"IReposBusObjSpecVerb", "",
   "_get_Iname _set_Iname _get_IsubscribesEvents _set_IsubscribesEvents _get_IappSpecificInfo "
   "_set_IappSpecificInfo _get_IscenarioName _set_IscenarioName"},
  {"IReposVerbEnum", "", "IhasMoreElements InextElement"},
  {"IReposBusObjReference", "",
   "_get_IbusObjName _set_IbusObjName _get_IconnectorName _set_IconnectorName _get_IbusObjType _set_IbusObjType "
   "_get_IbindingRule _set_IbindingRule _get_IisRequired _set_IisRequired _get_IisConfigured _set_IisConfigured "
   "_get_IremotePortName _set_IremotePortName IcreateEmptyProperty IaddProperty IgetProperty IgetAllProperties "
   "IdeleteProperty IcreateEmptyVerb IgetVerb IcreateVerb IaddVerb IdeleteVerb IgetAllVerbs IaddMaps IdeleteMaps "
   "IgetMaps IdeleteAllMaps"},
  {"IReposBusObjRefEnum", "", "IhasMoreElements InextElement"},
  {"IReposBusObjSpecAttr", "",
   "_get_Iname _get_IordinalPosition _get_IattrType _set_IattrType _get_IbusObjRefVersion _set_IbusObjRefVersion "
   "_get_Icardinality _set_Icardinality _get_IrelationshipType _set_IrelationshipType _get_ImaxLength "
   "_set_ImaxLength _get_IisKey _set_IisKey _get_IisForeignKey _set_IisForeignKey _get_IisRequired "
   "_set_IisRequired _get_IappSpecificInfo _set_IappSpecificInfo _get_IdefaultValue _set_IdefaultValue "
   "_get_IisRequiredServerBound _set_IisRequiredServerBound _get_Icomments _set_Icomments IisSimpleType"},
  {"IReposBusObjSpecAttrEnum", "", "IhasMoreElements InextElement"},
  {"IReposConnMapping", "",
   "_get_Iname _set_Iname _get_IjavaClassName _set_IjavaClassName _get_IjavaClassFileName _set_IjavaClassFileName "
   "_get_Iversion _set_Iversion IcreateEmptyProperty IgetProperty IaddProperty IdeleteProperty IgetAllProperties"},
  {"IReposBusObjSpec", "",
   "_get_Iname _get_Iversion _set_Iversion _get_IappSpecificInfo _set_IappSpecificInfo IcompareVersionTo Isave "
   "IsaveNoDirUpdate IsaveInsert IcreateEmptyAttribute IaddAttribute IdeleteAttribute IgetAttribute "
   "IupdateOrdinalPosition IcreateEmptyProperty IaddProperty IdeleteProperty IgetProperty IcreateVerb "
   "IcreateEmptyVerb IaddVerb IdeleteVerb IgetVerb IgetAllSpecVerbs IgetAllProperties IgetAllAttributes "
   "IgetAllAttributesArray"},
  {"IReposStringEnum", "", "IhasMoreElements InextElement"},
  {"IReposConnMappingEnum", "", "IhasMoreElements InextElement"},
  {"IModelActivityElement", "", "IgetType IgetId IsetLabel IgetLabel IsetDescription IgetDescription"},
  {"IModelNode", "IModelActivityElement",
   "IsetCodeFragment IgetCodeFragment IsetIteratorVariable IgetIteratorVariable IsetIteratorBusinessObj "
   "IgetIteratorBusinessObj IsetIteratorType IgetIteratorType IsetRegBusObjName IgetRegBusObjName "
   "IsetRegBusObjVerb IgetRegBusObjVerb IsetCompBusObjName IgetCompBusObjName IsetCompBusObjVerb "
   "IgetCompBusObjVerb IsetRegBusObjRefName IgetRegBusObjRefName IsetCompBusObjRefName IgetCompBusObjRefName"},
  {"IModelLink", "IModelActivityElement",
   "IsetEvent IgetEvent IsetGuardCondition IgetGuardCondition IsetExceptionName IgetExceptionName"},
  {"IModelScenario", "",
   "IisUniqueId IgetGraphicsIdFromUid IgetUidFromGraphicsId IgetNode IgetLink IaddNode IaddNodeUnder IremoveNode "
   "IaddLink IremoveLink IsetOutgoingLink IsetIncomingLink IsetClientData IgetClientData IClientDataExists "
   "IgetComposites IsetDeclarationBlock IgetDeclarationBlock IserializeToByteArray IdeserializeFromByteArray "
   "IclearDiagram"},
  {"IReposScenario", "",
   "_get_Iname _get_Iversion _set_Iversion _get_Idescription _set_Idescription _get_Icontent _set_Icontent "
   "IcreateEmptyProperty IaddProperty IdeleteProperty IgetProperty IgetAllProperties IcreateEmptyModelScenario "
   "IgetModelScenario"},
  {"IReposScenarioEnum", "", "IhasMoreElements InextElement"},
  {"IRange", "", "_get_minValue _get_maxValue"},
  {"IReposCollaborationTemplate", "",
   "_get_Iname _get_Iversion _set_Iversion _get_Idescription _set_Idescription _get_IinstallDate "
   "_set_IinstallDate _get_ImaxTranLevel _set_ImaxTranLevel _get_IcreationTime _set_IcreationTime "
   "_get_IlastModified _set_IlastModified _get_IstartExecutionTime _set_IstartExecutionTime "
   "_get_IendExecutionTime _set_IendExecutionTime _get_IrecurrenceFactor _set_IrecurrenceFactor "
   "_get_IpackageName _set_IpackageName _get_Iparent _set_Iparent _get_IparentVersion _set_IparentVersion "
   "_get_ItraceLevel _set_ItraceLevel _get_ImessageRecipient _set_ImessageRecipient "
   "IinitFromXML IcompareVersionTo IsaveAll IsaveInsert IcreateEmptyBusObjRef IaddBusObjRef IgetBusObjRef "
   "IdeleteBusObjRef IgetAllBusObjRefs IcreateEmptyProperty IaddProperty IdeleteProperty IgetProperty "
   "IgetAllProperties IcreateEmptyScenario IaddScenario IdeleteScenario IgetScenario IgetAllScenarios "
   "InegotiateTranRangeWithConn InegotiateTranRangeWithCollab Iclone IgetMessageFile Isave IsetXMLTemplate "
   "IgetXMLTemplate Ipopulate Icompile IdeleteCLMFile IgenBusObjReference Icheck IgetStructureVersion "
   "IsetStructureVersion IgetSyncValue ItoXML"},
  {"IReposCollaboration", "IReposCollaborationTemplate",
   "_get_IfromTemplate _get_IConfiguredStatus _set_IConfiguredStatus _get_IisDelegatedTransaction "
   "_set_IisDelegatedTransaction IupdateConnectorNames IsetTranLevel IgetTranLevel IsetEffectiveTranLevel "
   "IsetCollaborationTraceLevel IgetCollaborationTraceLevel IsetInTransitPersistence IgetInTransitPersistence "
   "IsetSystemTraceLevel IsetMessageRecipient IgetMessageRecipient IgetPropertyValue IgetSystemPropertyValue "
   "IsetProperty IsetSystemProperty"},
  {"ITranslator", "", "IconversionLevel IcallSubMap Icopy Ijoin Isplit"},
  {"IReposConnector", "",
   "_get_Iname _get_Iversion _set_Iversion _get_IConfiguredStatus _set_IConfiguredStatus _get_IlistenQueue "
   "_set_IlistenQueue _get_IsendQueue _set_IsendQueue _get_ImaxTranLevelSupported _set_ImaxTranLevelSupported "
   "IinitFromXML ItoXML IcompareVersionTo Isave IsaveInsert IaddSupportedSpec IdeleteSupportedSpec IisMapped "
   "IgetAllSupportedBusObjSpecs IaddDeltaSupport IisDeltaSupported IgetAllBusObjDeltaSupports "
   "IcreateEmptyProperty IgetAppEndConfigInfo IgetProperty IaddProperty IdeleteProperty IcreateEmptyMap "
   "IaddMapping IdeleteMapping IgetAllProperties IgetAllMappings IgetAllResources IupdateResources IgetResource "
   "IgetEmptyResource"},
  {"IReposBenchmark", "",
   "IgetAllBenchMarks Icreate Idelete IgetStatus IsetStatus IgetType IsetType IgetAllComponents IaddComponent "
   "IremoveComponent IsetGlobalProperty IgetGlobalProperty IremoveGlobalProperty IsetComponentProperty "
   "IremoveComponentProperty IgetComponentProperty IgetAllBO IsetAllBO IdeleteBO IgenerateWorkload "
   "IgetBenchOutputFile Isave"},
  {"IBenchCoordinator", "",
   "IsyncWithParticipants IsyncWithSampleProviders IBenchShut IunsyncWithParticipants IunsyncWithSampleProviders"},
  {"IReposBusObjSpecEnum", "", "IhasMoreElements InextElement"},
  {"IReposCollabEnum", "", "IhasMoreElements InextElement"},
  {"IReposCollTemplateEnum", "", "IhasMoreElements InextElement"},
  {"IReposConnectorEnum", "", "IhasMoreElements InextElement"},
};
// clang-format on

// Operation counts as the interface descriptions state them (own operations).
const std::pair<const char*, int> kCounts[] = {
    {"IModelActivityElement", 6},
    {"IModelNode", 20},
    {"IModelLink", 6},
    {"IModelScenario", 21},
    {"IReposScenario", 14},
    {"IReposScenarioEnum", 2},
    {"IRange", 2},
    {"IReposCollaborationTemplate", 64},
    {"IReposCollaboration", 20},
    {"ITranslator", 5},
    {"IReposConnector", 37},
    {"IReposBenchmark", 22},
    {"IBenchCoordinator", 5},
    {"IReposBusObjReference", 29},
    {"IReposBusObjSpecAttr", 27},
    {"IReposBusObjSpec", 27},
    {"IReposConnMapping", 13},
};

// Turns a bare name into the full id used for lookups and for comparing bases: "IRange" becomes
// "IDL:IdlStubs/IRange:1.0". The comparison is on the whole string, so module, name and version
// must all agree.
std::string repoId(const char* name)
{
    return std::string("IDL:IdlStubs/") + name + ":1.0";
}

// Linear search by text, which is enough for a table of this size. The result points into the
// static table and stays valid for the whole run; a name without a row gives null, which callers
// check before use.
const Expected* expected(const char* name)
{
    for (const Expected& e : kRepository)
        if (std::strcmp(e.name, name) == 0)
            return &e;
    return nullptr;
}

// Stream extraction splits at whitespace and skips runs of it, so doubled or trailing blanks never
// produce an empty word, and an empty text gives an empty vector. The words keep the order in
// which they are written, which the order comparison relies on.
std::vector<std::string> words(const char* text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Inherited operations first, as a derived interface carries them.
std::vector<std::string> allOperations(const Expected& e)
{
    // For "IModelNode" the result is the six operations of "IModelActivityElement" followed by its
    // own twenty, 26 in all. "IRange" has no parent and yields just its own two.
    std::vector<std::string> ops;
    // An empty parent ends the recursion. Because the parent's list is itself built by this
    // function, a longer chain would be laid out from its root downwards; the table must therefore
    // not contain a cycle.
    if (*e.parent) {
        // A parent without a row adds nothing here. The order test then reports the inherited
        // names as a difference, instead of this function dereferencing null.
        const Expected* p = expected(e.parent);
        if (p)
            ops = allOperations(*p);
    }
    // The temporary vector lives until the loop ends, so its strings can be moved out rather than
    // copied.
    for (std::string& w : words(e.operations))
        ops.push_back(std::move(w));
    return ops;
}

// Decides which operations are exempt from the check of declared exceptions.
bool isAccessor(const std::string& op)
{
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. "_get_IisKey" passes, while "IgetProperty" does not, since it lacks the leading
    // underscore.
    return op.rfind("_get_", 0) == 0 || op.rfind("_set_", 0) == 0;
}

// Compares the generated table with the hand-written one, name by name, including what each
// interface inherits.
TEST(RepositoryCatalogue, EveryInterfaceHasItsOperationsInDeclarationOrder)
{
    for (const Expected& e : kRepository) {
        SCOPED_TRACE(e.name);
        // The lookup goes by repository id, so a wrong module or version shows up as a missing
        // interface and not as a wrong operation list.
        const idlsig::Interface* iface = idlsig::findInterface(repoId(e.name));
        // This has to be an ASSERT because the pointer is dereferenced below. It ends the whole
        // test, so the rows after a missing interface are not looked at in that run.
        ASSERT_NE(iface, nullptr) << "no interface with the repository id " << repoId(e.name);
        std::vector<std::string> actual;
        for (int k = 0; k < iface->operationCount; ++k)
            actual.push_back(iface->operations[k].name);
        // Vector equality covers length, spelling and position together: two swapped operations
        // fail just as a missing one does. The EXPECT lets the remaining interfaces still be
        // compared.
        EXPECT_EQ(actual, allOperations(e));
    }
}

// Checks the hand-written lists against separately stated numbers, without touching the generated
// table. A name dropped while typing, or two names run together at a literal seam, changes the
// count and is caught here.
TEST(RepositoryCatalogue, OperationCountsAreTheStatedOnes)
{
    for (const auto& [name, count] : kCounts) {
        const Expected* e = expected(name);
        ASSERT_NE(e, nullptr) << name;
        // The words are counted from the row itself and not through allOperations, so inherited
        // operations stay out: "IModelNode" must give 20, not 26.
        EXPECT_EQ(static_cast<int>(words(e->operations).size()), count) << name;
    }
}

// Checks the inheritance itself. The order test sees only a flat list of names, which would look
// the same if an interface repeated its parent's operations instead of deriving from it.
TEST(RepositoryCatalogue, ParentsAreTheDeclaredOnes)
{
    for (const Expected& e : kRepository) {
        SCOPED_TRACE(e.name);
        const idlsig::Interface* iface = idlsig::findInterface(repoId(e.name));
        ASSERT_NE(iface, nullptr);
        std::vector<std::string> bases;
        // The list of bases has no count; a null pointer marks its end.
        for (const char* const* b = iface->bases; *b; ++b)
            bases.push_back(*b);
        // Holds at most one id, as a row can name only one parent. An interface without a parent
        // must therefore have an empty list, and a second base would fail the comparison.
        std::vector<std::string> wanted;
        if (*e.parent)
            wanted.push_back(repoId(e.parent));
        EXPECT_EQ(bases, wanted);
    }
}

// Every operation is two-way; every one that is not an attribute accessor
// declares the server's three exceptions, so that they arrive as
// themselves and not as CORBA::UNKNOWN.
TEST(RepositoryCatalogue, OperationsAreTwoWayAndDeclareTheServerExceptions)
{
    // The order counts, because the list is compared as a vector with the exceptions in the order
    // in which the operation table holds them.
    const std::vector<std::string> three = {"IDL:IdlStubs/IQvServerError:1.0", "IDL:IdlStubs/IZtServerException:1.0",
                                            "IDL:IdlStubs/INoRuntimeUpdateException:1.0"};
    for (const Expected& e : kRepository) {
        const idlsig::Interface* iface = idlsig::findInterface(repoId(e.name));
        ASSERT_NE(iface, nullptr) << e.name;
        // The count includes inherited operations, so those of a parent are checked again under
        // each derived interface.
        for (int k = 0; k < iface->operationCount; ++k) {
            const idlsig::Operation& op = iface->operations[k];
            EXPECT_FALSE(op.oneway) << e.name << "::" << op.name;
            // Accessors leave the loop only after the one-way check, so that check covers them
            // too; just the exception list is skipped for them.
            if (isAccessor(op.name))
                continue;
            std::vector<std::string> raises;
            // Like the bases, the exceptions end with a null pointer. An operation that declares
            // none yields an empty vector and fails the comparison.
            for (const char* const* r = op.raises; *r; ++r)
                raises.push_back(*r);
            EXPECT_EQ(raises, three) << e.name << "::" << op.name;
        }
    }
}

} // namespace
