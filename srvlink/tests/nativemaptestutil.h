// What the native map tests share: a session with the simulated server, a
// native map created through the repository session, and the journal.
#pragma once

#include "simharness.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzorrisantmap.h>
#include <srvlink2/crzserver.h>

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace nmaptest {

using namespace srvlink2;

using simharness::control;

inline std::string Text(const CORBA::Any& a)
{
    const char* s = nullptr;
    return (a >>= s) && s ? s : "";
}

inline CORBA::Long Long(const CORBA::Any& a)
{
    CORBA::Long l = 0;
    a >>= l;
    return l;
}

// The operations of the journal, in order, that name one of ops.
inline std::vector<std::string> callsOf(std::initializer_list<const char*> ops)
{
    std::vector<std::string> out;
    SimControl::CallSeq_var journal = control()->journal();
    for (CORBA::ULong i = 0; i < journal->length(); ++i)
        for (const char* op : ops)
            if (std::string(journal[i].operation.in()) == op)
                out.push_back(op);
    return out;
}

// Runs the event loop until done, at most timeoutMs.
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class NativeMapTest : public ::testing::Test {
protected:
    static constexpr const char* kUser = "designer";
    static constexpr const char* kPassword = "pw-designer";

    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_server = std::make_unique<CRZServer>(simharness::servers().serverName().c_str());
        ASSERT_EQ(m_server->connect(kUser, kPassword), 1);
        ASSERT_TRUE(m_server->WaitListenerRegistered(10000));
    }
    void TearDown() override
    {
        CDataManager::SetConnectionProbe({});
        m_server->disconnect();
    }

    // A new, empty native map on the server and the object over it, as the
    // data manager makes them.
    std::unique_ptr<CRZOrrisantMap> NewMap(const char* name = "Order", const char* version = "1.0.0")
    {
        IdlStubs::IReposNativeMapDefinition_var def =
            m_server->GetISession()->IcreateEmptyNativeMapDefinition(name, version);
        auto map = std::make_unique<CRZOrrisantMap>(m_server.get(), def._retn(), name, version);
        map->InitZTMap(name, version);
        return map;
    }
    // The stored map of that name, as the data manager finds it.
    std::unique_ptr<CRZOrrisantMap> StoredMap(const char* name = "Order", const char* version = "1.0.0")
    {
        IdlStubs::IReposNativeMapDefinition_var def = StoredDefinition(name, version);
        auto map = std::make_unique<CRZOrrisantMap>(m_server.get(), def._retn(), name, version);
        map->InitZTMap(name, version);
        return map;
    }
    IdlStubs::IReposNativeMapDefinition_var StoredDefinition(const char* name = "Order", const char* version = "1.0.0")
    {
        IdlStubs::NativeMapName id;
        id.name = name;
        id.version = version;
        id.structureVersion = "";
        return m_server->GetISession()->IgetNativeMapDefinition(id);
    }
    // A map on the server with two inputs, one output and its empty model.
    std::unique_ptr<CRZOrrisantMap> ReadyMap()
    {
        std::unique_ptr<CRZOrrisantMap> map = NewMap();
        EXPECT_EQ(map->AddInputObject("SrcOrder", "Order", "1.0.0", 1), 1);
        EXPECT_EQ(map->AddInputObject("SrcCustomer", "Customer", "2.0.0", 2), 1);
        EXPECT_EQ(map->AddOutputObject("DestInvoice", "Invoice", "3.1.0", 3), 1);
        EXPECT_TRUE(map->CheckNativeMapBeforeSaveToServer());
        EXPECT_EQ(map->AddNativeMapToServer(), 1);
        return map;
    }

    std::unique_ptr<CRZServer> m_server;
    CMessageBoxScript m_boxes;
};

} // namespace nmaptest
