// The map, relationship, service, session, engine and satellite interfaces
// as the protocol library declares them, against tables written out from
// the interface descriptions (not read back from the IDL): repository id and
// operation names in declaration order. The repository session is listed
// one operation a line, since it is long and its order is what the tools
// rely on. The actual side is the operation table that omniidl produces
// from the IDL.

#include "sigtable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One expected interface: its name and its operations as a single string, which the tests look up
// and split on demand. An interface listed here is checked three ways: names in order, number of
// operations, and how each operation is declared. IReposSession has its own array instead, so a
// loop over kSession doesn't reach it.
struct Expected {
    // Bare interface name, without module or version. repoId() turns it into the key for the
    // lookup, and the count test matches it by text against kCounts, so the spelling must agree in
    // both tables.
    const char* name;
    // Long lists are built from adjacent string literals, which the compiler joins with nothing in
    // between. Each piece but the last must therefore end in a blank; without it the last name of
    // one piece and the first of the next would become one word. An empty string stands for an
    // interface with no operations, as for ITransportSession.
    const char* operations; // blank-separated, in order
};

// clang-format off
const Expected kSession[] = {
  {"IReposNativeMapDLMInfo",
   "IsetInstanceAttributes IgetInstanceAttributes IsetName IgetName IsetVersion IgetVersion IsetIsFrozen "
   "IgetIsFrozen IsetDescription IgetDescription IsetOwnerType IgetOwnerType IsetCreationDate IgetCreationDate "
   "IsetLastModified IgetLastModified IsetTraceLevel IgetTraceLevel IsetIsCompiled IgetIsCompiled IsetClassPath "
   "IgetClassPath IcreateEmptyProperty IaddProperty IdeleteProperty IgetProperty IgetAllProperties "
   "IgetInputParmInfo IgetOutputParmInfo IcreateEmptyParm IgetInputParm IgetOutputParm IaddInputParm "
   "IaddOutputParm IdeleteInputParm IdeleteOutputParm IdeleteAllParms"},
  {"IReposNativeMapDLMParm",
   "IsetInstanceAttributes IgetInstanceAttributes IgetName IgetBOId"},
  {"IModelDLMMethod",
   "IisUniqueId IgetGraphicsIdFromUid IgetUidFromGraphicsId IgetNode IgetLink IaddNode IaddNodeWLabel "
   "IaddNodeUnder IremoveNode IaddLink IremoveLink IsetOutgoingLink IsetIncomingLink IsetClientData "
   "IgetClientData IClientDataExists IsetDeclarationBlock IgetDeclarationBlock IserializeToByteArray "
   "IdeserializeFromByteArray"},
  {"IReposNativeMapDefinition",
   "IsetInstanceAttributes IgetInstanceAttributes IsetName IgetName IgetVersion IgetStructureVersion "
   "IsetStructureVersion IsetStatus IgetStatus IgetSyncValue IcreateEmptyProperty IaddProperty IdeleteProperty "
   "IgetProperty IgetAllProperties IsetVersionInfo IgetVersionInfo IsetDLMInfo IgetDLMInfo IcreateEmptyDLMInfo "
   "IaddNativeMapDLMInfo IgetDLMInterface IdeleteDLMInfo IcreateEmptyModelDLMMethod IgetModelDLMMethod Icompile "
   "IloadMap IunloadMap IgetBoundConns IbindConns IsaveInsert Isave IsaveProperties IsetXMLDoc IgetXMLDoc "
   "Ipopulate IsaveAndCompile IgetMessageFile IdeleteDLMFile"},
  {"IReposMercatorMapDefinition",
   "IsetInstanceAttributes IgetInstanceAttributes IsetName IgetName IsetPathToMercMap IgetPathToMercMap "
   "IsetStatus IgetStatus IsetAuditOpt IgetAuditOpt IsetSrcOverride IgetSrcOverride IsetDestOverride "
   "IgetDestOverride IsetOutputOpt IgetOutputOpt IsetInputOpt IgetInputOpt IsetTraceOpt IgetTraceOpt "
   "IsetODBCDataSrc IgetODBCDataSrc IsetODBCUserName IgetODBCUserName IsetODBCPassword IgetODBCPassword "
   "IsetSrcBusObj IgetSrcBusObj IsetDestBusObj IgetDestBusObj IsetConsumeFailSupported IgetConsumeFailSupported "
   "IsetIsConfigured IgetIsConfigured Isave IsaveInsert"},
  {"IReposRelationshipRole",
   "IsetInstanceAttributes IgetInstanceAttributes IsetName IgetName IsetType IgetType IsetStorage IgetStorage "
   "IsetSproc IgetSproc IaddBOAttr IaddBOAttrs IupdateBOAttr IupdateBOAttrs IremoveBOAttr IremoveBOAttrs "
   "IgetRoleBOAttr IgetRoleBOAttrs isNewObject"},
  {"IReposRelationshipDefinition",
   "IsetInstanceAttributes IgetInstanceAttributes IsetName IgetName IsetVersionInfo IgetVersionInfo "
   "IsetIsIdentity IgetIsIdentity IsetIsStatic IgetIsStatic IsetIsCached IgetIsCached IsetDataSource "
   "IgetDataSource IsetRoleList IcreateEmptyRelationshipRole IcreateRelationshipRole IaddRole IaddRoles "
   "IremoveRole IremoveRoles IgetRole IgetRoles Isave IsaveInsert IsaveIgnore IhasCompatibleRuntimeSchema "
   "Istart Istop IsetState IgetState"},
  {"IReposRelationshipDefinitionGlobalDefaults",
   "IsetDbmsURL IgetDbmsURL IsetDbmsLoginName IgetDbmsLoginName IsetDbmsPassword IgetDbmsPassword IsetDbmsType "
   "IgetDbmsType IcheckGlobalDefaultExists Isave"},
  {"IRelationshipServices",
   "IcreateRelationshipInstance IretrieveRelationshipInstances ICountRelationshipInstances "
   "IretrieveRelationshipInstancesByName IretrieveRelationshipInstanceByID "
   "IretrieveRelationshipInstanceByIDRange IretrieveParticipantInstanceByName "
   "IretrieveParticipantInstanceByValue IretrieveRelationshipInstanceByValue IretrieveParticipantByID "
   "IretrieveCurrentParticipantInstance IretrieveParticipantActivityToDate IretrieveParticipantActivity "
   "IretrieveDeactivatedParticipantInstance IaddParticipantInstance IupdateParticipantInstance "
   "IdeleteAllParticipantInstances IdeleteASpecificParticipantInstance IreverseParticipantActivity "
   "IreverseParticipantActivityToDate IdeleteDeActivatedParticipants IactivateParticipantInstance "
   "IreloadRelationshipCache IunloadRelationshipCache"},
  {"IMapService",
   "IrunSpecificMap IrunMap IgetMapNames IgetRunTimeBoundMap IgetRunTimeSameSrcBOsMaps IchooseMap "
   "IgetImplicitMap IgetSameSrcBOsMaps IgetAllToBeDeployedMaps IgetMapsForConnectorDestBO"},
  {"IUtilityService", "IgetTranslator"},
  {"IobjectUpdateCallback", "IgetClientID InotifyCallback"},
  {"IReposProject",
   "IsetContent IgetContent Isave IgetName IgetStructureVersion IsetStructureVersion IgetElementsInfo"},
  {"IReposProjectsEnum", "IhasMoreElements InextElement"},
  {"IReposBlob",
   "IsetBlob IsetText IsetComponentType IgetComponentType IsetId IgetId IsetDataType IgetDataType IsetFlags "
   "IgetFlags Isave Iupdate Idelete Iretrieve IgetText IgetBlob"},
  {"IDependencyGeneration", "IgetDependency"},
  {"ISubmission",
   "IgetBusObjOfEvent IdropEvent IcancelWaitingEvent IresubmitEvent IresubmitEventWithFlowTrace "
   "IgetEventTableColumnNames IgetCollaborationsAndTriggers IQueryFailedEvents IQueryNumFailedEvents "
   "IgetTimeZone"},
  {"ITracingFilterEnum", "IhasMoreElements InextElement"},
  {"IPellagorTraceInfo",
   "IsetTraceFor IsetFilter IremoveFilter IisEnabled IgetName IgetType IgetLevel IgetAllFilters"},
  {"ITracingEnumeration", "IhasMoreElements InextElement"},
  {"IQvConfig",
   "IgetAttrValue IsetAttrValue Iupdate IgetConfigFileName"},
  {"IQvFlowTracing",
   "IsetBusObjFlowTraceLevel IgetBusObjFlowTraceLevel IgetAllFlowExecStatusesArray"},
  {"IBusObjSpecSession", "IgetSerialisedBusObjSpec"},
  {"ISnmpAgent", "testAlive IshutdownImmediate IisAlive"},
  {"IBOFormatter", "Iload Isave"},
  {"ITransportSession", ""},
  {"IEngine",
   "testAlive IgetServerVersion IfindRunningObjects IobjectIsUpdated IgetPellagorObject Iload Iunload Irelease "
   "IgetRepositorySession IgetBusObjSpecSession IgetRelationshipServices IgetUtilityService IgetAllTraceObjects "
   "IgetTraceObject IloadCollaboration IgetCollaboration IgetRunTimeEntity IgetConnector IgetDomainStateManager "
   "IgetMonitorManager IgetSOAPSession IunloadCollaboration IgetCollaborations IgetSubmissionManager "
   "IgetQvConfig IgetFlowTracing IgetMapService IshutdownGraceful IshutdownImmediate IshutdownComplete "
   "IserverUp IgetConnController IfreeMemory ItotalMemory Iuptime IgetLocale IgetConfiguredMessaging "
   "ItIgetProcessTestDriver IgetConnectionCache IgetBOFormatter IgetBenchCoordinator"},
  {"IOadTrigger", "start testAlive"},
};

// The repository session: 101 operations.
const char* const kReposSession[] = {
    "IsubscribeUpdate",
    "IunSubscribeUpdate",
    "IsaveBO",
    "IsaveCollab",
    "IsaveConn",
    "IsaveMap",
    "IsaveMapProperties",
    "IsavePrj",
    "IsaveRel",
    "IsaveTemplate",
    "IcompileTemplate",
    "IcompileMap",
    "InotifyDropRepository",
    "Iopen",
    "Iclose",
    "IgetRepositoryVersion",
    "IcreateProject",
    "IgetProject",
    "IdeleteProject",
    "IgetAllProjectNames",
    "IgetCollaborationTemplateInfo",
    "IgetTemplateInfo",
    "IgetAllCollaborationDescriptions",
    "IcreateCollaborationTemplate",
    "IcreateCollaboration2",
    "IgetCollaborationTemplate",
    "IdeleteCollaborationTemplate",
    "IdeleteCollaborationTemplateClmOption",
    "IgetAllCollaborationTemplates",
    "IgetCollaborationTemplates",
    "IcreateCollaboration",
    "IgetCollaboration",
    "IdeleteCollaboration",
    "IgetAllCollaborations",
    "IcreateEmptyBusObjSpec",
    "IaddBusObjSpec",
    "IdeleteBusObjSpec",
    "IdeleteBusObjSpecWithRefs",
    "IdeleteBusObjSpecNoDirUpdate",
    "IgetBusObjSpec",
    "IgetAllBusObjSpecs",
    "IisSpecialBusObjSpec",
    "IgetBusinessObjectSchema",
    "IsaveBusinessObjectSchema",
    "IcreateConnector",
    "IgetConnector",
    "IdeleteConnector",
    "IgetAllConnectors",
    "IgetDefaultConnectorResources",
    "IcreateNativeMapDefinition",
    "IcreateEmptyNativeMapDefinition",
    "IgetNativeMapDefinition",
    "IgetNativeMapDescription",
    "IgetNativeMapDescriptions",
    "IdeleteNativeMap",
    "IcreateMercatorMapDefinition",
    "IgetMercatorMapDefinition",
    "IcreateEmptyMercatorMapDefinition",
    "IgetBaseMercatorMapDefinition",
    "IgetMercatorMapDescription",
    "IgetMercatorMapDescriptions",
    "IdeleteMercatorMap",
    "IgetMercBaseMapName",
    "IcreateEmptyRelationshipDefinition",
    "IcreateRelationshipDefinition",
    "IgetRelationshipDefinition",
    "IgetRelationshipDefinitionDescription",
    "IgetRelationshipDefinitionState",
    "IgetRelationshipDefinitionDescriptions",
    "IdeleteRelationshipDefinition",
    "IgetRelationshipDefinitionGlobalDefaults",
    "IgetExistingRelationshipGlobalDefaults",
    "IcreateUser",
    "IdeleteUser",
    "IchangePassword",
    "ICreateRepository",
    "IDeleteRepository",
    "IgetAllCollabTemplateNames",
    "IgetAllCollaborationNames",
    "IgetAllCollabTemplateNamesOnly",
    "IgetAllCollaborationNamesOnly",
    "IgetAllConnectorNames",
    "IgetAllBusObjSpecNames",
    "IgetAllMercatorMapNames",
    "IgetAllNativeMapNames",
    "IgetAllNativeMapsWithState",
    "IgetRelatedMapNames",
    "IgetConnsThatSupportSpec",
    "IgetCollabsThatSupportSpec",
    "IgetCollabsAndPortsForSpec",
    "IgetModelVersion",
    "IgetJobScheduler",
    "IgetBenchmark",
    "IcreateReposBlob",
    "IretrieveReposBlob",
    "IcreateDependencyGeneration",
    "IgetRuntimeEntityConfig",
    "IsetRuntimeEntityConfig",
    "IgetReposCopyRuntimeEntityConfig",
    "IsetReposCopyRuntimeEntityConfig",
    "IloadConnector",
};
// clang-format on

// Operation counts as the interface descriptions state them.
const std::pair<const char*, int> kCounts[] = {
    {"IReposNativeMapDLMInfo", 37},
    {"IReposNativeMapDLMParm", 4},
    {"IModelDLMMethod", 20},
    {"IReposNativeMapDefinition", 39},
    {"IReposMercatorMapDefinition", 36},
    {"IobjectUpdateCallback", 2},
    {"IReposProject", 7},
    {"IReposProjectsEnum", 2},
    {"IReposBlob", 16},
    {"IDependencyGeneration", 1},
    {"ISubmission", 10},
    {"ITracingFilterEnum", 2},
    {"IPellagorTraceInfo", 8},
    {"ITracingEnumeration", 2},
    {"IQvConfig", 4},
    {"IQvFlowTracing", 3},
    {"IBusObjSpecSession", 1},
    {"ISnmpAgent", 3},
    {"IBOFormatter", 2},
    {"ITransportSession", 0},
    {"IOadTrigger", 2},
    {"IEngine", 41},
    {"IReposRelationshipRole", 19},
    {"IReposRelationshipDefinition", 31},
    {"IReposRelationshipDefinitionGlobalDefaults", 10},
    {"IRelationshipServices", 24},
    {"IMapService", 10},
    {"IUtilityService", 1},
};

// Wraps a bare name in the form the lookup takes: "IBOFormatter" becomes
// "IDL:IdlStubs/IBOFormatter:1.0". The module and the version are fixed here, so an interface from
// another module or with another version can't be listed in kSession as it stands.
std::string repoId(const char* name)
{
    // The first literal has to be a std::string, since two char pointers can't be added with +.
    return std::string("IDL:IdlStubs/") + name + ":1.0";
}

// Splits an operation list into its names, keeping order and duplicates. "Iload Isave" gives two
// entries, and an empty string gives an empty vector, which is what an interface without
// operations compares equal to.
std::vector<std::string> words(const char* text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    // Extraction skips any run of white space, so a doubled blank where two literals meet does no
    // harm. The loop ends when no further word can be read.
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Copies the generated names into the same shape that words() returns, so that one EXPECT_EQ
// compares both length and order and prints both lists when they differ.
std::vector<std::string> actualOperations(const idlsig::Interface& iface)
{
    std::vector<std::string> ops;
    // The table carries an explicit count for operations, unlike raises and bases, which end at a
    // null pointer. With a count of 0 the array is not touched.
    for (int k = 0; k < iface.operationCount; ++k)
        ops.push_back(iface.operations[k].name);
    return ops;
}

// The order matters: this is compared as a vector with the raises list of each operation, so the
// same three ids in another sequence fail the test.
const std::vector<std::string> kServerExceptions = {"IDL:IdlStubs/IQvServerError:1.0",
                                                    "IDL:IdlStubs/IZtServerException:1.0",
                                                    "IDL:IdlStubs/INoRuntimeUpdateException:1.0"};

// Checks each operation of one interface and is shared by the kSession loop and the separate
// IReposSession check. It uses only EXPECT macros, so one wrong operation doesn't hide the ones
// after it. The name is passed in just to label failures. An interface with no operations passes
// without a single check.
void expectTwoWayWithServerExceptions(const char* name, const idlsig::Interface& iface)
{
    for (int k = 0; k < iface.operationCount; ++k) {
        const idlsig::Operation& op = iface.operations[k];
        // A oneway call returns no reply, so it could not carry an exception back to the caller.
        EXPECT_FALSE(op.oneway) << name << "::" << op.name;
        std::vector<std::string> raises;
        // raises is an array of repository ids closed by a null pointer. An operation that
        // declares no exceptions has the null in first place, leaves the vector empty and so fails
        // the comparison below. The array pointer itself must not be null, because it is
        // dereferenced before any test.
        for (const char* const* r = op.raises; *r; ++r)
            raises.push_back(*r);
        EXPECT_EQ(raises, kServerExceptions) << name << "::" << op.name;
    }
}

// Compares the complete lists, so a missing, added, renamed or moved operation fails.
TEST(SessionCatalogue, EveryInterfaceHasItsOperationsInDeclarationOrder)
{
    for (const Expected& e : kSession) {
        // Adds the interface name to any failure in this round of the loop; the two EXPECT lines
        // below don't name it themselves.
        SCOPED_TRACE(e.name);
        const idlsig::Interface* iface = idlsig::findInterface(repoId(e.name));
        // ASSERT leaves the whole test, not just this round, so the entries after an unknown
        // interface go unchecked until it is found. It has to come before the pointer is
        // dereferenced below.
        ASSERT_NE(iface, nullptr) << "no interface with the repository id " << repoId(e.name);
        EXPECT_EQ(actualOperations(*iface), words(e.operations));
        // bases is a null-terminated list, so a null first element means that no base interface is
        // declared. An inherited operation would not have to appear in the interface's own list,
        // which is why this is checked along with the names.
        EXPECT_EQ(*iface->bases, nullptr) << "derives from Object only";
    }
}

TEST(SessionCatalogue, ReposSessionHasItsHundredAndOneOperationsInOrder)
{
    // The array takes its size from its initialisers, so a line dropped or added by mistake shows
    // up here. Together with the count check below, it must stop the test before the loop, which
    // indexes both arrays up to 100.
    ASSERT_EQ(std::size(kReposSession), 101u);
    const idlsig::Interface* iface = idlsig::findInterface("IDL:IdlStubs/IReposSession:1.0");
    ASSERT_NE(iface, nullptr);
    ASSERT_EQ(iface->operationCount, 101);
    // The index starts at 0 but the message counts from 1: a mismatch at k = 0 is reported as
    // operation 1, IsubscribeUpdate, and one at k = 100 as operation 101, IloadConnector. STREQ
    // compares the text, not the pointers.
    for (int k = 0; k < 101; ++k)
        EXPECT_STREQ(iface->operations[k].name, kReposSession[k]) << "operation " << k + 1;
    EXPECT_EQ(*iface->bases, nullptr);
}

// Checks the expected table against itself and never looks at the generated one. A blank lost
// between two literals in the IReposNativeMapDefinition entry, for example, would give 38 words
// where 39 are stated. A new entry in kSession gets this check only if kCounts has a row for it
// too.
TEST(SessionCatalogue, OperationCountsAreTheStatedOnes)
{
    for (const auto& [name, count] : kCounts) {
        const Expected* found = nullptr;
        // Names are compared with strcmp because == on two char pointers compares addresses. The
        // search doesn't stop at a hit, so if a name were listed twice the last entry would be the
        // one counted.
        for (const Expected& e : kSession)
            if (std::strcmp(e.name, name) == 0)
                found = &e;
        // A row in kCounts with no partner in kSession ends the test here, before found is
        // dereferenced.
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(static_cast<int>(words(found->operations).size()), count) << name;
    }
}

// Every operation is two-way and declares the server's three exceptions,
// so that they arrive as themselves and not as CORBA::UNKNOWN.
TEST(SessionCatalogue, OperationsAreTwoWayAndDeclareTheServerExceptions)
{
    for (const Expected& e : kSession) {
        const idlsig::Interface* iface = idlsig::findInterface(repoId(e.name));
        // No SCOPED_TRACE in this loop, so the name is streamed here and handed to the helper for
        // its own messages.
        ASSERT_NE(iface, nullptr) << e.name;
        expectTwoWayWithServerExceptions(e.name, *iface);
    }
    // IReposSession is not an entry of kSession, so the loop above has not covered it and it needs
    // its own lookup.
    const idlsig::Interface* session = idlsig::findInterface("IDL:IdlStubs/IReposSession:1.0");
    ASSERT_NE(session, nullptr);
    expectTwoWayWithServerExceptions("IReposSession", *session);
}

} // namespace
