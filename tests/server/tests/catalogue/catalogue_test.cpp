// Every interface of module IdlStubs against the skeleton catalogue, written
// out by hand: repository id, parent interface, and the interface's own
// operations in declaration order under the names that travel in requests
// (attribute accessors as "_get_X" / "_set_X"), with the number of entries
// the catalogue states. A trailing '!' marks a oneway operation. The actual
// side is the operation table that omniidl produces from the IDL, which
// lists inherited operations first; the test strips them.

#include "sigtable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    const char* name;
    const char* parent;     // "" for Object
    int count;              // number of entries the catalogue states
    const char* operations; // own operations, blank-separated, in order; '!' marks oneway
};

// clang-format off
const Entry kCatalogue[] = {
  // --- scheduling, collaboration and monitoring ---
  {"IPellagorObject", "", 2, "IgetName IreadyToStop"},
  {"IBenchAdmin", "", 2, "Isync Iunsync"},
  {"IDebuggerCallback", "", 3, "IexceptionEvent IprintToConsole IbreakpointEvent"},
  {"IScheduleEvent", "", 4, "getDateDef IsetAction IgetAction IgetEventString"},
  {"ITimerEvent", "IScheduleEvent", 11,
   "IsetInitialDate IsetNextOccurrence IsetRecurrence IsetRecurrencePeriod IsetRecurrenceType "
   "IsetRecurrenceWeeks IgetInitialDate IgetNextOccurrence IgetRecurrencePeriod IgetRecurrenceType "
   "IgetRecurrenceWeeks"},
  {"ITimeOutEvent", "IScheduleEvent", 11,
   "IsetInitialDate IsetTimeOutDuration IsetRecurrence IsetRecurrencePeriod IsetRecurrenceType "
   "IsetRecurrenceWeeks IgetInitialDate IgetTimeOutDuration IgetRecurrencePeriod IgetRecurrenceType "
   "IgetRecurrenceWeeks"},
  {"IPersistentScheduler", "", 16,
   "IgetScheduleEntryDef IgetTimerEvent IgetTimeOutEvent IgetScheduleEvent IaddScheduleEntry "
   "IremoveScheduleEntry IupdateScheduleEntry IgetSchedule IgetScheduleForType IgetAllSchedules "
   "IenableScheduleEntry IenableSchedule IenableAllSchedules IdisableScheduleEntry IdisableSchedule "
   "IdisableAllSchedules"},
  {"IStringEnumeration", "", 2, "IhasMoreElements InextElement"},
  {"ICollaborationState", "", 13,
   "_get_IcollaborationStateValue _get_IstartTime _get_IworkerCount _get_IactiveWorkerCount "
   "_get_IqueuedCount _get_IworkCount _get_IcompletedWorkCount _get_IexecutionTimeSeconds "
   "_get_IexecutionTimeMSeconds _get_IidleTimeSeconds _get_IidleTimeMSeconds _get_IelapsedTimeSeconds "
   "_get_IelapsedTimeMSeconds"},
  {"IScenarioState", "", 14,
   "_get_IscenarioName _get_IscenarioStateValue _get_IstartTime _get_IelapsedTimeSeconds "
   "_get_IelapsedTimeMSeconds _get_IeventName _get_IeventVerb _get_IeventSource _get_IlastSentName "
   "_get_IlastSentVerb _get_IlastSentDestination _get_IlastReceivedName _get_IlastReceivedVerb "
   "_get_IlastReceivedSource"},
  {"IScenarioStateEnumeration", "", 2, "IhasMoreElements InextElement"},
  {"ITransactionStep", "", 5,
   "IgetConnectorName IgetTransactionName IgetSequenceNumber IgetBusinessObject IsetBusinessObject"},
  {"ITransactionStepEnumeration", "", 2, "IhasMoreElements InextElement"},
  {"ITransactionState", "", 5,
   "IgetTransactionName IgetTotalSteps IgetTransactionSteps IremoveStep IexecuteStep"},
  {"ITransactionStateEnumeration", "", 2, "IhasMoreElements InextElement"},
  {"ISequencedItem", "", 8,
   "IgetName IgetExecUnitName IgetVerb IgetBusObjKeys IgetSleepingThread IgetRunningThread IgetIsSync "
   "IgetTime"},
  {"IInstanceQueueEnumeration", "", 2, "IhasMoreElements InextElement"},
  {"ICollaboration", "", 40,
   "Iactivate Isuspend Iresume Ideactivate IgetState IgetName IgetVersion IgetScenarioStates "
   "IgetScenarioState IgetProperty IsetProperty IgetMaxNumThreadsUpperLimit IsetMinTranLevelRequired "
   "IgetSystemProperty IsetSystemProperty IgetInstanceQueueEnum IRunTimeDdlkChk IRunDiagnostics Iabort "
   "IgetTransactionStates IremoveTran IexecuteTran IopenSession IcloseSession IdebugAttach IdebugDetach "
   "IdebugIsAttached IdebugSetBreakpoint IdebugClearBreakpoint IdebugClearAllBreakpoints "
   "IdebugGetAllBreakpoints IdebugGo IdebugStepInto IdebugStepOver IdebugGetAllVariables IdebugGetVariable "
   "IdebugSetVariable IsetInTransitPersistence IgetInTransitPersistence IgetMessageRecipient"},
  {"IMonitorManager", "", 12,
   "IpollMonitors IgetAllMonitorNames IsetPersistenceSchedule IgetPersistenceSchedule IsetStateMonitoring "
   "IgetStateMonitoring IresetStatistics IdeleteStatisticsForDuration IdeleteStateChangeLogForDuration "
   "IpollPersistentStatistics IgetStateChangeLog IsysMonProcessXMLRequest"},
  {"IDomainStateCallback", "", 2, "InotifyCallback InotifyDeleteCallback"},

  // --- the callbacks the tools serve ---
  {"IobjectUpdateCallback", "", 2, "IgetClientID InotifyCallback"},
  {"IRTEDebuggerCallback", "", 3, "IexceptionEvent IprintToConsole IbreakpointEvent"},

  // --- domain state, connectors, run-time entities, repository attributes ---
  {"IDomainStateManager", "", 6,
   "IgetMember IgetMemberIgnoreVersion IgetMembers IgetAllMembers IaddListener IremoveListener"},
  {"IReposResource", "", 8,
   "_get_Iname _get_IownerName _get_IownerType _get_Ivalue _set_Ivalue IgetResourcePoolAllocation "
   "IsetResourcePoolAllocation Isave"},
  {"IConnStatus", "", 1, "_get_Status"},
  {"IConnStatistics", "", 10,
   "_get_startTime _get_lastPingTime _get_lastPingRespTime _get_totalSubDevFromConnector "
   "_get_totalSubDevToCollabs _get_totalMapExecutions _get_totalMapFailures _get_totalDeliveryFailures "
   "_get_totalConsumes _get_currentConsumesPending"},
  {"IConnBOStatistics", "", 3, "_get_name _get_version _get_totalSubscribers"},
  {"IConnectorAgent", "", 7, "Iactivate Isuspend Iresume Ideactivate Iterminate Irestart IgetStatus"},
  {"IConnControllerApplicationSession", "", 3, "IsendCommand IrecvCommandResult IexecuteCommand"},
  {"IConnector", "", 19,
   "Iactivate Ideactivate IgetConnectorAgent IgetStatus IgetStatistics IgetBOStatistics "
   "IgetApplicationSession IsetProperty IsetPropertyValueAndType IgetProperty IdeleteProperty "
   "IgetInstanceQueueEnum IgetAllProperties IStart IStop IPause IgetAllResources IupdateResources "
   "IrefreshConnector"},
  {"IConnAgentApplicationSession", "", 3, "IsendCommand IrecvCommandResult IexecuteCommand"},
  {"IConnController", "", 20,
   "IlogMsg! IlogMsgWithSeverity! IdeliverBusObj IgetStatus IconsumeSync IgetCollabNames "
   "IsetAgentDomainState IsetAppDomainState IgetAllSubscriptions ImaintainControllerConnection "
   "IkeepAliveConnection IpostPassPhrase IgetAllSerializedSpecs IgetAllProperties "
   "IgetDeltaSupportForAgentBOs IgetAllResourceInfo IgetBenchAdmin IgetBenchProperties ItraceInMaster! "
   "IgetMasterConnStatus"},
  {"IControllerWrapper", "", 1, "IgetIdlController"},
  {"IConnAgent", "", 33,
   "testAlive IinitDone Isuspend Iresume Ideactivate Iactivate IshutdownImmediate Iterminate "
   "IpostNewSubBOSpec IpostNewSub IpostUpdateSub IcancelSub IpostBusObj IgetStatus IgetApplicationSession "
   "IupdateConfigProp IupdateConfigProperty IgetConfigProp IdeleteConfigProp ImaintainAgentConnection "
   "IgetAllSubscriptions IPoll IgetSlaveController IsendPollKey IgetSerializedAgentMonitors "
   "IgetSerializedAgentPerfMonitors IupdateResources ItIgetProcessTestDriver IgetAgentSlaveName "
   "IgetResourceClassName IgetCurrentRestartRetryNumber IcheckIfAnySubscriptionsWereObtained "
   "IcheckIfRequestProcessedDuringMetadataSync"},
  {"IRTEMethodState", "", 3, "_get_IrteMethodName _get_IrteMethodStateValue _get_Istatus"},
  {"IRunTimeEntity", "", 20,
   "IgetName IgetVersion IgetProperty IsetProperty IgetSystemProperty IsetSystemProperty IgetMethodState "
   "IdebugAttach IdebugDetach IdebugIsAttached IdebugSetBreakpoint IdebugClearBreakpoint "
   "IdebugClearAllBreakpoints IdebugGetAllBreakpoints IdebugGo IdebugStepInto IdebugStepOver "
   "IdebugGetAllVariables IdebugGetVariable IdebugSetVariable"},
  {"IReposAttribute", "", 7,
   "_get_Iname _get_IattrType _set_IattrType _get_Ivalue _set_Ivalue _get_Idescription _set_Idescription"},
  {"IReposAttrEnum", "", 2, "IhasMoreElements InextElement"},
  {"IReposProperty", "", 7,
   "_get_Iname _get_InumAttributes IaddAttribute IaddAttrWithDescription IdeleteAttribute IfindAttribute "
   "IgetAllAttributes"},
  {"IReposBusObjSpecVerb", "", 8,
   "_get_Iname _set_Iname _get_IsubscribesEvents _set_IsubscribesEvents _get_IappSpecificInfo "
   "_set_IappSpecificInfo _get_IscenarioName _set_IscenarioName"},
  {"IReposPropEnum", "", 2, "IhasMoreElements InextElement"},
  {"IReposVerbEnum", "", 2, "IhasMoreElements InextElement"},
  {"IReposBusObjReference", "", 29,
   "_get_IbusObjName _set_IbusObjName _get_IconnectorName _set_IconnectorName _get_IbusObjType "
   "_set_IbusObjType _get_IbindingRule _set_IbindingRule _get_IisRequired _set_IisRequired "
   "_get_IisConfigured _set_IisConfigured _get_IremotePortName _set_IremotePortName IcreateEmptyProperty "
   "IaddProperty IgetProperty IgetAllProperties IdeleteProperty IcreateEmptyVerb IgetVerb IcreateVerb "
   "IaddVerb IdeleteVerb IgetAllVerbs IaddMaps IdeleteMaps IgetMaps IdeleteAllMaps"},
  {"IReposBusObjSpecAttr", "", 27,
   "_get_Iname _get_IordinalPosition _get_IattrType _set_IattrType _get_IbusObjRefVersion "
   "_set_IbusObjRefVersion _get_Icardinality _set_Icardinality _get_IrelationshipType "
   "_set_IrelationshipType _get_ImaxLength _set_ImaxLength _get_IisKey _set_IisKey _get_IisForeignKey "
   "_set_IisForeignKey _get_IisRequired _set_IisRequired _get_IappSpecificInfo _set_IappSpecificInfo "
   "_get_IdefaultValue _set_IdefaultValue _get_IisRequiredServerBound _set_IisRequiredServerBound "
   "_get_Icomments _set_Icomments IisSimpleType"},

  // --- business-object specs, model, scenarios, collaboration templates ---
  {"IReposBusObjSpecAttrEnum", "", 2, "IhasMoreElements InextElement"},
  {"IReposBusObjSpec", "", 27,
   "_get_Iname _get_Iversion _set_Iversion _get_IappSpecificInfo _set_IappSpecificInfo IcompareVersionTo "
   "Isave IsaveNoDirUpdate IsaveInsert IcreateEmptyAttribute IaddAttribute IdeleteAttribute IgetAttribute "
   "IupdateOrdinalPosition IcreateEmptyProperty IaddProperty IdeleteProperty IgetProperty IcreateVerb "
   "IcreateEmptyVerb IaddVerb IdeleteVerb IgetVerb IgetAllSpecVerbs IgetAllProperties IgetAllAttributes "
   "IgetAllAttributesArray"},
  {"IReposConnMapping", "", 13,
   "_get_Iname _set_Iname _get_IjavaClassName _set_IjavaClassName _get_IjavaClassFileName "
   "_set_IjavaClassFileName _get_Iversion _set_Iversion IcreateEmptyProperty IgetProperty IaddProperty "
   "IdeleteProperty IgetAllProperties"},
  {"IReposBusObjRefEnum", "", 2, "IhasMoreElements InextElement"},
  {"IModelActivityElement", "", 6, "IgetType IgetId IsetLabel IgetLabel IsetDescription IgetDescription"},
  {"IModelNode", "IModelActivityElement", 20,
   "IsetCodeFragment IgetCodeFragment IsetIteratorVariable IgetIteratorVariable IsetIteratorBusinessObj "
   "IgetIteratorBusinessObj IsetIteratorType IgetIteratorType IsetRegBusObjName IgetRegBusObjName "
   "IsetRegBusObjVerb IgetRegBusObjVerb IsetCompBusObjName IgetCompBusObjName IsetCompBusObjVerb "
   "IgetCompBusObjVerb IsetRegBusObjRefName IgetRegBusObjRefName IsetCompBusObjRefName "
   "IgetCompBusObjRefName"},
  {"IModelLink", "IModelActivityElement", 6,
   "IsetEvent IgetEvent IsetGuardCondition IgetGuardCondition IsetExceptionName IgetExceptionName"},
  {"IModelScenario", "", 21,
   "IisUniqueId IgetGraphicsIdFromUid IgetUidFromGraphicsId IgetNode IgetLink IaddNode IaddNodeUnder "
   "IremoveNode IaddLink IremoveLink IsetOutgoingLink IsetIncomingLink IsetClientData IgetClientData "
   "IClientDataExists IgetComposites IsetDeclarationBlock IgetDeclarationBlock IserializeToByteArray "
   "IdeserializeFromByteArray IclearDiagram"},
  {"IReposScenario", "", 14,
   "_get_Iname _get_Iversion _set_Iversion _get_Idescription _set_Idescription _get_Icontent "
   "_set_Icontent IcreateEmptyProperty IaddProperty IdeleteProperty IgetProperty IgetAllProperties "
   "IcreateEmptyModelScenario IgetModelScenario"},
  {"IReposScenarioEnum", "", 2, "IhasMoreElements InextElement"},
  {"IRange", "", 2, "_get_minValue _get_maxValue"},
  {"IReposCollaborationTemplate", "", 64,
   "_get_Iname _get_Iversion _set_Iversion _get_Idescription _set_Idescription _get_IinstallDate "
   "_set_IinstallDate _get_ImaxTranLevel _set_ImaxTranLevel _get_IcreationTime _set_IcreationTime "
   "_get_IlastModified _set_IlastModified _get_IstartExecutionTime _set_IstartExecutionTime "
   "_get_IendExecutionTime _set_IendExecutionTime _get_IrecurrenceFactor _set_IrecurrenceFactor "
   "_get_IpackageName _set_IpackageName _get_Iparent _set_Iparent _get_IparentVersion "
   "_set_IparentVersion _get_ItraceLevel _set_ItraceLevel _get_ImessageRecipient _set_ImessageRecipient "
   "IinitFromXML IcompareVersionTo IsaveAll IsaveInsert IcreateEmptyBusObjRef IaddBusObjRef IgetBusObjRef "
   "IdeleteBusObjRef IgetAllBusObjRefs IcreateEmptyProperty IaddProperty IdeleteProperty IgetProperty "
   "IgetAllProperties IcreateEmptyScenario IaddScenario IdeleteScenario IgetScenario IgetAllScenarios "
   "InegotiateTranRangeWithConn InegotiateTranRangeWithCollab Iclone IgetMessageFile Isave "
   "IsetXMLTemplate IgetXMLTemplate Ipopulate Icompile IdeleteCLMFile IgenBusObjReference Icheck "
   "IgetStructureVersion IsetStructureVersion IgetSyncValue ItoXML"},
  {"IReposCollaboration", "IReposCollaborationTemplate", 20,
   "_get_IfromTemplate _get_IConfiguredStatus _set_IConfiguredStatus _get_IisDelegatedTransaction "
   "_set_IisDelegatedTransaction IupdateConnectorNames IsetTranLevel IgetTranLevel IsetEffectiveTranLevel "
   "IsetCollaborationTraceLevel IgetCollaborationTraceLevel IsetInTransitPersistence "
   "IgetInTransitPersistence IsetSystemTraceLevel IsetMessageRecipient IgetMessageRecipient "
   "IgetPropertyValue IgetSystemPropertyValue IsetProperty IsetSystemProperty"},
  {"IReposStringEnum", "", 2, "IhasMoreElements InextElement"},
  {"IReposConnMappingEnum", "", 2, "IhasMoreElements InextElement"},

  // --- connectors, translator, benchmarks, native and Mercator maps ---
  {"IReposConnector", "", 37,
   "_get_Iname _get_Iversion _set_Iversion _get_IConfiguredStatus _set_IConfiguredStatus "
   "_get_IlistenQueue _set_IlistenQueue _get_IsendQueue _set_IsendQueue _get_ImaxTranLevelSupported "
   "_set_ImaxTranLevelSupported IinitFromXML ItoXML IcompareVersionTo Isave IsaveInsert IaddSupportedSpec "
   "IdeleteSupportedSpec IisMapped IgetAllSupportedBusObjSpecs IaddDeltaSupport IisDeltaSupported "
   "IgetAllBusObjDeltaSupports IcreateEmptyProperty IgetAppEndConfigInfo IgetProperty IaddProperty "
   "IdeleteProperty IcreateEmptyMap IaddMapping IdeleteMapping IgetAllProperties IgetAllMappings "
   "IgetAllResources IupdateResources IgetResource IgetEmptyResource"},
  {"ITranslator", "", 5, "IconversionLevel IcallSubMap Icopy Ijoin Isplit"},
  {"IReposBenchmark", "", 22,
   "IgetAllBenchMarks Icreate Idelete IgetStatus IsetStatus IgetType IsetType IgetAllComponents "
   "IaddComponent IremoveComponent IsetGlobalProperty IgetGlobalProperty IremoveGlobalProperty "
   "IsetComponentProperty IremoveComponentProperty IgetComponentProperty IgetAllBO IsetAllBO IdeleteBO "
   "IgenerateWorkload IgetBenchOutputFile Isave"},
  {"IBenchCoordinator", "", 5,
   "IsyncWithParticipants IsyncWithSampleProviders IBenchShut IunsyncWithParticipants "
   "IunsyncWithSampleProviders"},
  {"IReposBusObjSpecEnum", "", 2, "IhasMoreElements InextElement"},
  {"IReposCollabEnum", "", 2, "IhasMoreElements InextElement"},
  {"IReposCollTemplateEnum", "", 2, "IhasMoreElements InextElement"},
  {"IReposConnectorEnum", "", 2, "IhasMoreElements InextElement"},
  {"IModelDLMMethod", "", 20,
   "IisUniqueId IgetGraphicsIdFromUid IgetUidFromGraphicsId IgetNode IgetLink IaddNode IaddNodeWLabel "
   "IaddNodeUnder IremoveNode IaddLink IremoveLink IsetOutgoingLink IsetIncomingLink IsetClientData "
   "IgetClientData IClientDataExists IsetDeclarationBlock IgetDeclarationBlock IserializeToByteArray "
   "IdeserializeFromByteArray"},
  {"IReposNativeMapDLMParm", "", 4, "IsetInstanceAttributes IgetInstanceAttributes IgetName IgetBOId"},
  {"IReposNativeMapDLMInfo", "", 37,
   "IsetInstanceAttributes IgetInstanceAttributes IsetName IgetName IsetVersion IgetVersion IsetIsFrozen "
   "IgetIsFrozen IsetDescription IgetDescription IsetOwnerType IgetOwnerType IsetCreationDate "
   "IgetCreationDate IsetLastModified IgetLastModified IsetTraceLevel IgetTraceLevel IsetIsCompiled "
   "IgetIsCompiled IsetClassPath IgetClassPath IcreateEmptyProperty IaddProperty IdeleteProperty "
   "IgetProperty IgetAllProperties IgetInputParmInfo IgetOutputParmInfo IcreateEmptyParm IgetInputParm "
   "IgetOutputParm IaddInputParm IaddOutputParm IdeleteInputParm IdeleteOutputParm IdeleteAllParms"},
  {"IReposNativeMapDefinition", "", 39,
   "IsetInstanceAttributes IgetInstanceAttributes IsetName IgetName IgetVersion IgetStructureVersion "
   "IsetStructureVersion IsetStatus IgetStatus IgetSyncValue IcreateEmptyProperty IaddProperty "
   "IdeleteProperty IgetProperty IgetAllProperties IsetVersionInfo IgetVersionInfo IsetDLMInfo "
   "IgetDLMInfo IcreateEmptyDLMInfo IaddNativeMapDLMInfo IgetDLMInterface IdeleteDLMInfo "
   "IcreateEmptyModelDLMMethod IgetModelDLMMethod Icompile IloadMap IunloadMap IgetBoundConns IbindConns "
   "IsaveInsert Isave IsaveProperties IsetXMLDoc IgetXMLDoc Ipopulate IsaveAndCompile IgetMessageFile "
   "IdeleteDLMFile"},
  {"IReposMercatorMapDefinition", "", 36,
   "IsetInstanceAttributes IgetInstanceAttributes IsetName IgetName IsetPathToMercMap IgetPathToMercMap "
   "IsetStatus IgetStatus IsetAuditOpt IgetAuditOpt IsetSrcOverride IgetSrcOverride IsetDestOverride "
   "IgetDestOverride IsetOutputOpt IgetOutputOpt IsetInputOpt IgetInputOpt IsetTraceOpt IgetTraceOpt "
   "IsetODBCDataSrc IgetODBCDataSrc IsetODBCUserName IgetODBCUserName IsetODBCPassword IgetODBCPassword "
   "IsetSrcBusObj IgetSrcBusObj IsetDestBusObj IgetDestBusObj IsetConsumeFailSupported "
   "IgetConsumeFailSupported IsetIsConfigured IgetIsConfigured Isave IsaveInsert"},

  // --- relationships, maps, projects, blobs, repository session, submission ---
  {"IReposRelationshipRole", "", 19,
   "IsetInstanceAttributes IgetInstanceAttributes IsetName IgetName IsetType IgetType IsetStorage "
   "IgetStorage IsetSproc IgetSproc IaddBOAttr IaddBOAttrs IupdateBOAttr IupdateBOAttrs IremoveBOAttr "
   "IremoveBOAttrs IgetRoleBOAttr IgetRoleBOAttrs isNewObject"},
  {"IReposRelationshipDefinition", "", 31,
   "IsetInstanceAttributes IgetInstanceAttributes IsetName IgetName IsetVersionInfo IgetVersionInfo "
   "IsetIsIdentity IgetIsIdentity IsetIsStatic IgetIsStatic IsetIsCached IgetIsCached IsetDataSource "
   "IgetDataSource IsetRoleList IcreateEmptyRelationshipRole IcreateRelationshipRole IaddRole IaddRoles "
   "IremoveRole IremoveRoles IgetRole IgetRoles Isave IsaveInsert IsaveIgnore IhasCompatibleRuntimeSchema "
   "Istart Istop IsetState IgetState"},
  {"IReposRelationshipDefinitionGlobalDefaults", "", 10,
   "IsetDbmsURL IgetDbmsURL IsetDbmsLoginName IgetDbmsLoginName IsetDbmsPassword IgetDbmsPassword "
   "IsetDbmsType IgetDbmsType IcheckGlobalDefaultExists Isave"},
  {"IRelationshipServices", "", 24,
   "IcreateRelationshipInstance IretrieveRelationshipInstances ICountRelationshipInstances "
   "IretrieveRelationshipInstancesByName IretrieveRelationshipInstanceByID "
   "IretrieveRelationshipInstanceByIDRange IretrieveParticipantInstanceByName "
   "IretrieveParticipantInstanceByValue IretrieveRelationshipInstanceByValue IretrieveParticipantByID "
   "IretrieveCurrentParticipantInstance IretrieveParticipantActivityToDate IretrieveParticipantActivity "
   "IretrieveDeactivatedParticipantInstance IaddParticipantInstance IupdateParticipantInstance "
   "IdeleteAllParticipantInstances IdeleteASpecificParticipantInstance IreverseParticipantActivity "
   "IreverseParticipantActivityToDate IdeleteDeActivatedParticipants IactivateParticipantInstance "
   "IreloadRelationshipCache IunloadRelationshipCache"},
  {"IMapService", "", 10,
   "IrunSpecificMap IrunMap IgetMapNames IgetRunTimeBoundMap IgetRunTimeSameSrcBOsMaps IchooseMap "
   "IgetImplicitMap IgetSameSrcBOsMaps IgetAllToBeDeployedMaps IgetMapsForConnectorDestBO"},
  {"IUtilityService", "", 1, "IgetTranslator"},
  {"IReposProject", "", 7,
   "IsetContent IgetContent Isave IgetName IgetStructureVersion IsetStructureVersion IgetElementsInfo"},
  {"IReposProjectsEnum", "", 2, "IhasMoreElements InextElement"},
  {"IReposBlob", "", 16,
   "IsetBlob IsetText IsetComponentType IgetComponentType IsetId IgetId IsetDataType IgetDataType "
   "IsetFlags IgetFlags Isave Iupdate Idelete Iretrieve IgetText IgetBlob"},
  {"IDependencyGeneration", "", 1, "IgetDependency"},
  {"IReposSession", "", 101,
   "IsubscribeUpdate IunSubscribeUpdate IsaveBO IsaveCollab IsaveConn IsaveMap IsaveMapProperties "
   "IsavePrj IsaveRel IsaveTemplate IcompileTemplate IcompileMap InotifyDropRepository Iopen Iclose "
   "IgetRepositoryVersion IcreateProject IgetProject IdeleteProject IgetAllProjectNames "
   "IgetCollaborationTemplateInfo IgetTemplateInfo IgetAllCollaborationDescriptions "
   "IcreateCollaborationTemplate IcreateCollaboration2 IgetCollaborationTemplate "
   "IdeleteCollaborationTemplate IdeleteCollaborationTemplateClmOption IgetAllCollaborationTemplates "
   "IgetCollaborationTemplates IcreateCollaboration IgetCollaboration IdeleteCollaboration "
   "IgetAllCollaborations IcreateEmptyBusObjSpec IaddBusObjSpec IdeleteBusObjSpec "
   "IdeleteBusObjSpecWithRefs IdeleteBusObjSpecNoDirUpdate IgetBusObjSpec IgetAllBusObjSpecs "
   "IisSpecialBusObjSpec IgetBusinessObjectSchema IsaveBusinessObjectSchema IcreateConnector "
   "IgetConnector IdeleteConnector IgetAllConnectors IgetDefaultConnectorResources "
   "IcreateNativeMapDefinition IcreateEmptyNativeMapDefinition IgetNativeMapDefinition "
   "IgetNativeMapDescription IgetNativeMapDescriptions IdeleteNativeMap IcreateMercatorMapDefinition "
   "IgetMercatorMapDefinition IcreateEmptyMercatorMapDefinition IgetBaseMercatorMapDefinition "
   "IgetMercatorMapDescription IgetMercatorMapDescriptions IdeleteMercatorMap IgetMercBaseMapName "
   "IcreateEmptyRelationshipDefinition IcreateRelationshipDefinition IgetRelationshipDefinition "
   "IgetRelationshipDefinitionDescription IgetRelationshipDefinitionState "
   "IgetRelationshipDefinitionDescriptions IdeleteRelationshipDefinition "
   "IgetRelationshipDefinitionGlobalDefaults IgetExistingRelationshipGlobalDefaults IcreateUser "
   "IdeleteUser IchangePassword ICreateRepository IDeleteRepository IgetAllCollabTemplateNames "
   "IgetAllCollaborationNames IgetAllCollabTemplateNamesOnly IgetAllCollaborationNamesOnly "
   "IgetAllConnectorNames IgetAllBusObjSpecNames IgetAllMercatorMapNames IgetAllNativeMapNames "
   "IgetAllNativeMapsWithState IgetRelatedMapNames IgetConnsThatSupportSpec IgetCollabsThatSupportSpec "
   "IgetCollabsAndPortsForSpec IgetModelVersion IgetJobScheduler IgetBenchmark IcreateReposBlob "
   "IretrieveReposBlob IcreateDependencyGeneration IgetRuntimeEntityConfig IsetRuntimeEntityConfig "
   "IgetReposCopyRuntimeEntityConfig IsetReposCopyRuntimeEntityConfig IloadConnector"},
  {"ISubmission", "", 10,
   "IgetBusObjOfEvent IdropEvent IcancelWaitingEvent IresubmitEvent IresubmitEventWithFlowTrace "
   "IgetEventTableColumnNames IgetCollaborationsAndTriggers IQueryFailedEvents IQueryNumFailedEvents "
   "IgetTimeZone"},

  // --- tracing, configuration, services, engine ---
  {"ITracingFilterEnum", "", 2, "IhasMoreElements InextElement"},
  {"IPellagorTraceInfo", "", 8,
   "IsetTraceFor IsetFilter IremoveFilter IisEnabled IgetName IgetType IgetLevel IgetAllFilters"},
  {"ITracingEnumeration", "", 2, "IhasMoreElements InextElement"},
  {"IQvConfig", "", 4, "IgetAttrValue IsetAttrValue Iupdate IgetConfigFileName"},
  {"IQvFlowTracing", "", 3, "IsetBusObjFlowTraceLevel IgetBusObjFlowTraceLevel IgetAllFlowExecStatusesArray"},
  {"IBusObjSpecSession", "", 1, "IgetSerialisedBusObjSpec"},
  {"ISnmpAgent", "", 3, "testAlive IshutdownImmediate IisAlive"},
  {"IBOFormatter", "", 2, "Iload Isave"},
  {"ITransportSession", "", 0, ""},
  {"IEngine", "", 41,
   "testAlive IgetServerVersion IfindRunningObjects IobjectIsUpdated IgetPellagorObject Iload Iunload "
   "Irelease IgetRepositorySession IgetBusObjSpecSession IgetRelationshipServices IgetUtilityService "
   "IgetAllTraceObjects IgetTraceObject IloadCollaboration IgetCollaboration IgetRunTimeEntity "
   "IgetConnector IgetDomainStateManager IgetMonitorManager IgetSOAPSession IunloadCollaboration "
   "IgetCollaborations IgetSubmissionManager IgetQvConfig IgetFlowTracing IgetMapService "
   "IshutdownGraceful IshutdownImmediate IshutdownComplete IserverUp IgetConnController IfreeMemory "
   "ItotalMemory Iuptime IgetLocale IgetConfiguredMessaging ItIgetProcessTestDriver IgetConnectionCache "
   "IgetBOFormatter IgetBenchCoordinator"},
  {"IOadTrigger", "", 2, "start testAlive"},
};
// clang-format on

// The operations whose parameters the catalogue singles out: every one
// with out or inout parameters, the three oneway ones, the callbacks the
// tools serve, and the exceptions below. Parameters as "mode type", in
// declaration order.
//
// An exception is an operation where the interface's own operation table
// and the catalogue disagree: the interface's own table holds, `params`
// is what the IDL declares and `catalogued` what the catalogue says.
struct Signature {
    const char* interface;
    const char* operation;
    const char* params;               // comma-separated
    const char* catalogued = nullptr; // set only for an exception
};

const Signature kSignatures[] = {
    {"IConnController", "IlogMsg", "in wstring"},
    {"IConnController", "IlogMsgWithSeverity", "in wstring, in long"},
    {"IConnController", "IgetStatus", "out long"},
    {"IConnController", "IconsumeSync", "in string, inout byteArray, inout wstring"},
    {"IConnController", "ItraceInMaster", "in string, in wstring, in string"},
    {"IConnAgent", "IpostBusObj", "inout byteArray, in string, in boolean, in string, inout wstring"},
    {"IConnAgent", "IgetStatus", "out long, out long"},
    {"IobjectUpdateCallback", "IgetClientID", ""},
    {"IobjectUpdateCallback", "InotifyCallback", "in ObjectUpdateInfo"},
    {"IRTEDebuggerCallback", "IexceptionEvent", "in string, in string, in string"},
    {"IRTEDebuggerCallback", "IprintToConsole", "in string, in string, in string"},
    {"IRTEDebuggerCallback", "IbreakpointEvent",
     "in string, in string, in string, in string, in string, in string, in string, in long"},
    {"IDomainStateCallback", "InotifyCallback", "in DomainMember"},
    {"IDomainStateCallback", "InotifyDeleteCallback", "in DomainMember"},
    // Declared like the run-time entity's debugger callback, except for the
    // wide third argument of IexceptionEvent.
    {"IDebuggerCallback", "IexceptionEvent", "in string, in string, in wstring"},
    {"IDebuggerCallback", "IprintToConsole", "in string, in string, in string"},
    {"IDebuggerCallback", "IbreakpointEvent",
     "in string, in string, in string, in string, in string, in string, in string, in long"},
    // Exceptions. The catalogue gives the name lists of these two removals
    // as StringArray; the role's and the definition's own operation tables
    // declare stringSeq. The two types travel alike (a length, then each
    // string), so only the generated C++ type differs; the IDL keeps
    // stringSeq.
    {"IReposRelationshipRole", "IremoveBOAttrs", "in stringSeq", "in StringArray"},
    {"IReposRelationshipDefinition", "IremoveRoles", "in stringSeq", "in StringArray"},
};

constexpr std::size_t kInterfaceCount = 95;
const std::string kModulePrefix = "IDL:IdlStubs/";

std::string repoId(const std::string& name)
{
    return kModulePrefix + name + ":1.0";
}

// The interface's name in a repository id of the module.
std::string interfaceName(const std::string& id)
{
    return id.substr(kModulePrefix.size(), id.size() - kModulePrefix.size() - 4);
}

struct Op {
    std::string name;
    bool oneway;
    bool operator==(const Op&) const = default;
};

std::vector<Op> parse(const char* text)
{
    std::istringstream in(text);
    std::vector<Op> out;
    for (std::string w; in >> w;) {
        const bool oneway = !w.empty() && w.back() == '!';
        if (oneway)
            w.pop_back();
        out.push_back({w, oneway});
    }
    return out;
}

std::string show(const Op& op)
{
    return op.name + (op.oneway ? "!" : "");
}

std::map<std::string, const idlsig::Interface*> generatedModule()
{
    std::map<std::string, const idlsig::Interface*> out;
    for (const idlsig::Interface& i : idlsig::interfaces()) {
        const std::string id = i.repositoryId;
        if (id.rfind(kModulePrefix, 0) == 0)
            out[id] = &i;
    }
    return out;
}

// Own operations of a generated interface: its table lists those of every
// ancestor first, so the ancestors' own counts are taken off the front.
int ownCount(const idlsig::Interface& iface, const std::map<std::string, const idlsig::Interface*>& all)
{
    int inherited = 0;
    for (const char* const* b = iface.bases; *b; ++b) {
        auto it = all.find(*b);
        if (it != all.end())
            inherited += ownCount(*it->second, all);
    }
    return iface.operationCount - inherited;
}

std::vector<Op> ownOperations(const idlsig::Interface& iface,
                              const std::map<std::string, const idlsig::Interface*>& all)
{
    std::vector<Op> ops;
    const int own = ownCount(iface, all);
    for (int k = iface.operationCount - own; k < iface.operationCount; ++k)
        ops.push_back({iface.operations[k].name, iface.operations[k].oneway});
    return ops;
}

// A readable account of where two operation lists part: the first position
// that differs, then what is only on either side.
std::string diff(const std::vector<Op>& expected, const std::vector<Op>& actual)
{
    std::ostringstream out;
    std::size_t k = 0;
    while (k < expected.size() && k < actual.size() && expected[k] == actual[k])
        ++k;
    out << "  expected " << expected.size() << " operations, the IDL has " << actual.size() << "\n";
    if (k < expected.size() || k < actual.size())
        out << "  first difference at #" << k + 1 << ": expected '"
            << (k < expected.size() ? show(expected[k]) : "(end)") << "', the IDL has '"
            << (k < actual.size() ? show(actual[k]) : "(end)") << "'\n";
    std::set<std::string> e, a;
    for (const Op& op : expected)
        e.insert(show(op));
    for (const Op& op : actual)
        a.insert(show(op));
    for (const Op& op : expected)
        if (!a.count(show(op)))
            out << "  missing in the IDL: " << show(op) << "\n";
    for (const Op& op : actual)
        if (!e.count(show(op)))
            out << "  not in the catalogue: " << show(op) << "\n";
    if (e == a) {
        out << "  same operations in another order; the IDL has:";
        for (const Op& op : actual)
            out << " " << show(op);
        out << "\n";
    }
    return out.str();
}

TEST(Catalogue, HandTablesHoldNinetyFiveDistinctInterfacesWithTheStatedCounts)
{
    ASSERT_EQ(std::size(kCatalogue), kInterfaceCount);
    std::set<std::string> names;
    for (const Entry& e : kCatalogue) {
        EXPECT_TRUE(names.insert(e.name).second) << "listed twice: " << e.name;
        EXPECT_EQ(static_cast<int>(parse(e.operations).size()), e.count) << e.name;
        if (*e.parent) {
            EXPECT_TRUE(std::any_of(std::begin(kCatalogue), std::end(kCatalogue),
                                    [&](const Entry& p) { return std::strcmp(p.name, e.parent) == 0; }))
                << e.name << ": parent " << e.parent << " is not listed";
        }
    }
}

TEST(Catalogue, GeneratedModuleHasExactlyTheCataloguedInterfaces)
{
    const auto generated = generatedModule();
    std::set<std::string> listed;
    for (const Entry& e : kCatalogue)
        listed.insert(repoId(e.name));
    for (const std::string& id : listed)
        EXPECT_TRUE(generated.count(id)) << "missing in the IDL: " << id;
    for (const auto& [id, iface] : generated)
        EXPECT_TRUE(listed.count(id)) << "not in the catalogue: " << id;
    EXPECT_EQ(generated.size(), kInterfaceCount);
}

TEST(Catalogue, ParentsMatch)
{
    const auto generated = generatedModule();
    for (const Entry& e : kCatalogue) {
        auto it = generated.find(repoId(e.name));
        if (it == generated.end())
            continue; // reported by the interface-set test
        std::vector<std::string> bases;
        for (const char* const* b = it->second->bases; *b; ++b)
            bases.push_back(*b);
        std::vector<std::string> wanted;
        if (*e.parent)
            wanted.push_back(repoId(e.parent));
        EXPECT_EQ(bases, wanted) << e.name << ": ancestors differ";
    }
}

TEST(Catalogue, OwnOperationsMatchInOrderWithTheirOnewayFlags)
{
    const auto generated = generatedModule();
    int mismatches = 0;
    std::ostringstream report;
    for (const Entry& e : kCatalogue) {
        auto it = generated.find(repoId(e.name));
        if (it == generated.end())
            continue;
        const std::vector<Op> wanted = parse(e.operations);
        const std::vector<Op> actual = ownOperations(*it->second, generated);
        if (wanted != actual) {
            ++mismatches;
            report << e.name << ":\n" << diff(wanted, actual);
        }
    }
    EXPECT_EQ(mismatches, 0) << report.str();
}

// Only the three logging and tracing operations of the connector
// controller are oneway in the operation tables generated from the IDL, and
// the catalogue marks the same three.
TEST(Catalogue, OnlyTheControllersLogAndTraceOperationsAreOneway)
{
    const std::vector<std::string> wanted = {"IConnController::IlogMsg", "IConnController::IlogMsgWithSeverity",
                                             "IConnController::ItraceInMaster"};
    const auto generated = generatedModule();
    std::vector<std::string> oneway;
    for (const auto& [id, iface] : generated)
        for (const Op& op : ownOperations(*iface, generated))
            if (op.oneway)
                oneway.push_back(interfaceName(id) + "::" + op.name);
    std::sort(oneway.begin(), oneway.end());
    EXPECT_EQ(oneway, wanted);

    std::vector<std::string> catalogued;
    for (const Entry& e : kCatalogue)
        for (const Op& op : parse(e.operations))
            if (op.oneway)
                catalogued.push_back(std::string(e.name) + "::" + op.name);
    EXPECT_EQ(catalogued, wanted);
}

std::string typeName(CORBA::TypeCode_ptr tc)
{
    switch (tc->kind()) {
    case CORBA::tk_string: return "string";
    case CORBA::tk_wstring: return "wstring";
    case CORBA::tk_long: return "long";
    case CORBA::tk_longlong: return "long long";
    case CORBA::tk_boolean: return "boolean";
    case CORBA::tk_char: return "char";
    case CORBA::tk_double: return "double";
    default: return tc->name();
    }
}

std::string signature(const idlsig::Operation& op)
{
    static const char* const kModes[] = {"in", "out", "inout"};
    std::string out;
    for (int k = 0; k < op.paramCount; ++k) {
        if (k)
            out += ", ";
        CORBA::TypeCode_var tc = CORBA::TypeCode::_duplicate(op.params[k].type());
        out += std::string(kModes[op.params[k].mode]) + " " + typeName(tc);
    }
    return out;
}

const idlsig::Operation* findOperation(const idlsig::Interface& iface, const char* name)
{
    for (int k = 0; k < iface.operationCount; ++k)
        if (std::strcmp(iface.operations[k].name, name) == 0)
            return &iface.operations[k];
    return nullptr;
}

TEST(Catalogue, SingledOutOperationsHaveTheCataloguedParameters)
{
    const auto generated = generatedModule();
    for (const Signature& s : kSignatures) {
        auto it = generated.find(repoId(s.interface));
        ASSERT_NE(it, generated.end()) << s.interface;
        const idlsig::Operation* op = findOperation(*it->second, s.operation);
        ASSERT_NE(op, nullptr) << s.interface << "::" << s.operation;
        EXPECT_EQ(signature(*op), s.params) << s.interface << "::" << s.operation;
        if (s.catalogued) {
            EXPECT_STRNE(s.catalogued, s.params) << s.interface << "::" << s.operation << ": no longer an exception";
        }
    }
}

// Only the operations listed above with out or inout parameters have them:
// every other dispatch reads in-arguments only.
TEST(Catalogue, NoOtherOperationHasOutOrInoutParameters)
{
    std::set<std::string> listed;
    for (const Signature& s : kSignatures)
        if (std::strstr(s.params, "out "))
            listed.insert(std::string(s.interface) + "::" + s.operation);
    for (const auto& [id, iface] : generatedModule()) {
        const std::string name = interfaceName(id);
        for (int k = 0; k < iface->operationCount; ++k) {
            const idlsig::Operation& op = iface->operations[k];
            bool byReference = false;
            for (int p = 0; p < op.paramCount; ++p)
                byReference |= op.params[p].mode != 0;
            if (byReference) {
                EXPECT_TRUE(listed.count(name + "::" + op.name)) << name << "::" << op.name;
            }
        }
    }
}

} // namespace
