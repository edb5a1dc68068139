// What the map tests share: a connected session against the simulated
// server, old and new maps made in its repository (an old map's method
// record with its property attributes and parameters, a new map's XML text
// built as the design program writes it), and the journal.
#pragma once

#include "simharness.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzmap.h>
#include <srvlink2/crzserver.h>

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>
#include <utils/busobj.h>
#include <utils/mapproperties.h>
#include <utils/operation.h>
#include <utils/usermsg.h>
#include <utils/ztmapdom.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace maptest {

using namespace srvlink2;

using simharness::control;

inline int journalLength()
{
    SimControl::CallSeq_var j = control()->journal();
    return static_cast<int>(j->length());
}

// The attributes an old map's method record keeps: property name ->
// attribute name -> value.
using OldProperties = std::map<std::string, std::map<std::string, std::string>>;

// The settings and variables of a new map's document.
struct NewMapSettings {
    int traceLevel = 0;
    int dataValidationLevel = 0;
    int entityPoolSize = 100;
    bool failOnInvalidData = false;
    bool instanceReuse = false;
    bool implicitBracketing = true;
};

// The complete XML text (UTF-8, with its DTD) of a new map with two input
// variables, one output and one temporary variable, and one message.
inline CString NewMapText(const char* pszName, const NewMapSettings& settings)
{
    CMapProperties properties;
    properties.m_strName = pszName;
    properties.m_strVersion = "1.0.0";
    properties.m_nTraceLevel = settings.traceLevel;
    properties.m_nDataValidationLevel = settings.dataValidationLevel;
    properties.m_nEntityPoolSize = settings.entityPoolSize;
    properties.m_bFailOnInvalidData = settings.failOnInvalidData;
    properties.m_bInstanceReuse = settings.instanceReuse;
    properties.m_bImplicitDBTransactionBracketing = settings.implicitBracketing;
    CBusObjs variables;
    const struct {
        int role; // 0 input, 1 output, 2 temporary
        const char* name;
        const char* type;
    } kVariables[] = {{0, "order", "AppOrder"}, {2, "work", "Scratch"}, {1, "out", "GenOrder"}, {0, "cust", "AppCust"}};
    int index = 0;
    for (const auto& v : kVariables) {
        CBusObjBase* variable = v.role == 0   ? static_cast<CBusObjBase*>(new CBusObjIn)
                                : v.role == 1 ? static_cast<CBusObjBase*>(new CBusObjOut)
                                              : static_cast<CBusObjBase*>(new CBusObjTmp);
        variable->m_nIndex = index++;
        variable->m_strVarName = v.name;
        variable->m_strBOType = v.type;
        variable->m_strVersion = "1.0.0";
        variables.Add(variable);
    }
    COperations operations;
    CUserMsgs messages;
    messages.SetMsgLocale("en_US");
    messages.SetCommonComment("messages of the map");
    CUserMsg message(1000, "Order %1 failed", "shown when an order fails");
    messages.Add(message);
    CZTMapDOM document;
    document.CreateNewDocument(pszName);
    document.SetMapProperties(&properties);
    document.GenerateServerDiagram(&properties, &variables, &operations);
    document.SetGUIBusObjs(&variables);
    document.SetGUIOperations(&operations);
    document.SetMessages(messages);
    CString text;
    document.PrintDocumentToString(text, true);
    return text;
}

class MapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount("operator", "s3cret");
        m_server = std::make_unique<CRZServer>(simharness::servers().serverName().c_str());
        ASSERT_EQ(m_server->connect("operator", "s3cret"), 1);
        ASSERT_TRUE(m_server->WaitListenerRegistered(10000));
    }
    void TearDown() override
    {
        m_server->disconnect();
        CDataManager::SetConnectionProbe({});
    }

    IdlStubs::IReposSession_ptr Session() const { return m_server->GetISession(); }

    // A new definition in the simulated repository (a new reference).
    IdlStubs::IReposNativeMapDefinition_ptr NewDefinition(const char* pszName)
    {
        return Session()->IcreateEmptyNativeMapDefinition(pszName, "1.0.0");
    }
    // The stored definition of that name, as another client finds it.
    IdlStubs::IReposNativeMapDefinition_ptr StoredDefinition(const char* pszName, const char* pszVersion = "1.0.0")
    {
        IdlStubs::NativeMapName id;
        id.name = pszName;
        id.version = pszVersion;
        id.structureVersion = "";
        return Session()->IgetNativeMapDefinition(id);
    }

    // An old map: its method record's trace level, property attributes and
    // the business objects of its input and output parameters.
    std::unique_ptr<CRZMap> NewOldMap(const char* pszName, CORBA::Long traceLevel, const OldProperties& properties,
                                      const std::vector<std::string>& sources = {},
                                      const std::vector<std::string>& destinations = {})
    {
        IdlStubs::IReposNativeMapDefinition_var definition = NewDefinition(pszName);
        IdlStubs::NativeMapInstanceAttributes_var record = definition->IgetInstanceAttributes();
        record->dlmInfo.traceLevel = traceLevel;
        auto fill = [](IdlStubs::DLMParmInstanceAttributeArray& parms, const std::vector<std::string>& names) {
            parms.length(static_cast<CORBA::ULong>(names.size()));
            for (CORBA::ULong i = 0; i < parms.length(); ++i) {
                parms[i] = IdlStubs::DLMParmInstanceAttributes{}; // no flag or number left unset
                parms[i].name = ("p" + std::to_string(i)).c_str();
                parms[i].businessObject.name = names[i].c_str();
                parms[i].businessObject.version = "1.0.0";
            }
        };
        fill(record->dlmInfo.inputParms, sources);
        fill(record->dlmInfo.outputParms, destinations);
        definition->IsetInstanceAttributes(record.in());
        IdlStubs::IReposNativeMapDLMInfo_var method = definition->IgetDLMInterface();
        for (const auto& [propertyName, attributes] : properties) {
            IdlStubs::IReposProperty_var property = method->IcreateEmptyProperty(propertyName.c_str());
            method->IaddProperty(property.in());
            for (const auto& [attribute, value] : attributes)
                property->IaddAttribute(attribute.c_str(), 0, idlorb::InWide::fromUtf8(value));
        }
        return std::make_unique<CRZMap>(m_server.get(), definition._retn(), pszName, "1.0.0", "1.0.0");
    }

    // A new map whose stored XML text is that of NewMapText.
    std::unique_ptr<CRZMap> NewXmlMap(const char* pszName, const NewMapSettings& settings)
    {
        IdlStubs::IReposNativeMapDefinition_var definition = NewDefinition(pszName);
        const CString text = NewMapText(pszName, settings);
        definition->IsetXMLDoc(idlorb::InWide::fromUtf8(std::string(text.GetString(), text.GetLength())), false);
        return std::make_unique<CRZMap>(m_server.get(), definition._retn(), pszName, "1.0.0", "3.0.0");
    }

    // The value an old map's method record keeps for an attribute; "<none>"
    // when the property or attribute does not exist.
    std::string StoredAttribute(const char* pszMap, const char* pszProperty, const char* pszAttribute)
    {
        IdlStubs::IReposNativeMapDefinition_var definition = StoredDefinition(pszMap);
        IdlStubs::IReposNativeMapDLMInfo_var method = definition->IgetDLMInterface();
        try {
            IdlStubs::IReposProperty_var property = method->IgetProperty(pszProperty);
            IdlStubs::IReposAttribute_var attribute = property->IfindAttribute(pszAttribute);
            CORBA::WString_var value = attribute->Ivalue();
            return idlorb::toUtf8(value.in());
        } catch (const IdlStubs::IQvServerError&) {
            return "<none>";
        }
    }

    std::unique_ptr<CRZServer> m_server;
    CMessageBoxScript m_boxes;
};

} // namespace maptest
