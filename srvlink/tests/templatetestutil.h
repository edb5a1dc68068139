// What the template tests share: a connected session against the
// simulated server, templates made in its repository, the journal, and a
// dump of a template's stored state read back through the protocol.
#pragma once

#include "simharness.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/crztemplate.h>

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace templatetest {

using namespace srvlink2;

using simharness::control;

inline int journalLength()
{
    SimControl::CallSeq_var j = control()->journal();
    return static_cast<int>(j->length());
}

inline std::string wide(const CORBA::WChar* text)
{
    return idlorb::toUtf8(text);
}

// The stored attributes of a property object, in their order:
// "name=value|description" each.
inline std::vector<std::string> attributesOf(IdlStubs::IReposProperty_ptr property)
{
    std::vector<std::string> out;
    IdlStubs::IReposAttrEnum_var all = property->IgetAllAttributes(true);
    while (all->IhasMoreElements()) {
        IdlStubs::IReposAttribute_var a = all->InextElement();
        CORBA::String_var name = a->Iname();
        CORBA::WString_var value = a->Ivalue();
        CORBA::WString_var description = a->Idescription();
        out.push_back(std::string(name.in()) + "=" + wide(value.in()) + "|" + wide(description.in()));
    }
    return out;
}

// The texts of a serialised model, in order, and its length: what a copy
// must reproduce. The raw bytes also carry the encoder's own bookkeeping
// (type code offsets and padding), which two serialisations of equal
// models need not share.
inline std::string modelSummary(const IdlStubs::IByteArray& bytes)
{
    std::string out = std::to_string(bytes.length()) + ":";
    std::string run;
    for (CORBA::ULong i = 0; i <= bytes.length(); ++i) {
        const unsigned char c = i < bytes.length() ? bytes[i] : 0;
        if (c >= 0x20 && c < 0x7F) {
            run += static_cast<char>(c);
            continue;
        }
        if (run.size() >= 3)
            out += run + "|";
        run.clear();
    }
    return out;
}

// Everything a template keeps on the server that a copy carries, as text:
// its attributes, its ports (sorted by name) with their verbs, its property
// objects with their attributes, its scenarios (sorted) with their models.
// The port's connector name is left out: a copied port names its source
// port there.
inline std::string dumpTemplate(IdlStubs::IReposCollaborationTemplate_ptr t)
{
    std::ostringstream out;
    CORBA::WString_var description = t->Idescription();
    CORBA::String_var package = t->IpackageName(), parent = t->Iparent(), parentVersion = t->IparentVersion(),
                      recurrence = t->IrecurrenceFactor();
    out << "description=" << wide(description.in()) << "\nlevel=" << t->ImaxTranLevel() << "\npackage=" << package.in()
        << "\nparent=" << parent.in() << " " << parentVersion.in() << "\nrecurrence=" << recurrence.in() << "\n";

    std::map<std::string, std::string> ports;
    IdlStubs::IReposBusObjRefEnum_var refs = t->IgetAllBusObjRefs();
    while (refs->IhasMoreElements()) {
        IdlStubs::IReposBusObjReference_var p = refs->InextElement();
        CORBA::String_var name = p->IbusObjName(), type = p->IbusObjType();
        std::ostringstream port;
        port << "type=" << type.in() << " required=" << int(p->IisRequired())
             << " configured=" << int(p->IisConfigured()) << " verbs:";
        std::vector<std::string> verbs;
        IdlStubs::IReposVerbEnum_var all = p->IgetAllVerbs();
        while (all->IhasMoreElements()) {
            IdlStubs::IReposBusObjSpecVerb_var v = all->InextElement();
            CORBA::String_var verb = v->Iname(), scenario = v->IscenarioName();
            verbs.push_back(std::string(verb.in()) + (v->IsubscribesEvents() ? "+" : "-") + scenario.in());
        }
        std::sort(verbs.begin(), verbs.end());
        for (const std::string& v : verbs)
            port << " " << v;
        ports[name.in()] = port.str();
    }
    for (const auto& [name, port] : ports)
        out << "port " << name << ": " << port << "\n";

    std::map<std::string, std::vector<std::string>> properties;
    IdlStubs::IReposPropEnum_var props = t->IgetAllProperties();
    while (props->IhasMoreElements()) {
        IdlStubs::IReposProperty_var p = props->InextElement();
        CORBA::String_var name = p->Iname();
        // Sorted: a copy adds the property values in its own order.
        properties[name.in()] = attributesOf(p.in());
        std::sort(properties[name.in()].begin(), properties[name.in()].end());
    }
    for (const auto& [name, attributes] : properties) {
        out << "property " << name << ":";
        for (const std::string& a : attributes)
            out << " [" << a << "]";
        out << "\n";
    }

    std::map<std::string, std::string> scenarios;
    IdlStubs::IReposScenarioEnum_var all = t->IgetAllScenarios();
    while (all->IhasMoreElements()) {
        IdlStubs::IReposScenario_var s = all->InextElement();
        CORBA::String_var name = s->Iname(), version = s->Iversion();
        CORBA::WString_var sd = s->Idescription(), content = s->Icontent();
        IdlStubs::IModelScenario_var model = s->IgetModelScenario();
        IdlStubs::IByteArray_var bytes = model->IserializeToByteArray();
        std::ostringstream scenario;
        scenario << "version=" << version.in() << " description=" << wide(sd.in()) << " content=" << wide(content.in())
                 << " model=" << modelSummary(bytes.in());
        scenarios[name.in()] = scenario.str();
    }
    for (const auto& [name, scenario] : scenarios)
        out << "scenario " << name << ": " << scenario << "\n";
    return out.str();
}

class TemplateTest : public ::testing::Test {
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

    // A new template in the simulated repository (its server object).
    IdlStubs::IReposCollaborationTemplate_ptr NewTemplateRef(const char* pszName)
    {
        return m_server->GetISession()->IcreateCollaborationTemplate(pszName);
    }
    std::unique_ptr<CRZTemplate> NewTemplate(const char* pszName)
    {
        return std::make_unique<CRZTemplate>(pszName, m_server.get(), NewTemplateRef(pszName));
    }
    // The stored template of that name, as another client would find it.
    std::unique_ptr<CRZTemplate> StoredTemplate(const char* pszName)
    {
        return std::make_unique<CRZTemplate>(pszName, m_server.get(),
                                             m_server->GetISession()->IgetCollaborationTemplate(pszName));
    }

    std::unique_ptr<CRZServer> m_server;
    CMessageBoxScript m_boxes;
};

} // namespace templatetest
