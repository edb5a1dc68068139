// Helpers of the configuration and connection pool tests: a session with
// the simulated server, its journal, and the fixtures beside the tests.
#pragma once

#include "simharness.h"

#include <srvlink2/crzserver.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace configtest {

inline constexpr const char* kUser = "operator";
inline constexpr const char* kPassword = "s3cret";

using simharness::control;

// A fresh server state and a session connected to it.
inline std::unique_ptr<srvlink2::CRZServer> Connect()
{
    control()->reset();
    control()->setAccount(kUser, kPassword);
    auto server = std::make_unique<srvlink2::CRZServer>(simharness::servers().serverName().c_str());
    EXPECT_EQ(server->connect(kUser, kPassword), 1);
    return server;
}

// The calls of the operation in the journal, oldest first.
inline std::vector<SimControl::Call> CallsOf(const char* operation)
{
    std::vector<SimControl::Call> out;
    SimControl::CallSeq_var journal = control()->journal();
    for (CORBA::ULong i = 0; i < journal->length(); ++i)
        if (std::string(journal[i].operation.in()) == operation)
            out.push_back(journal[i]);
    return out;
}

// The first argument (a string) of each call of the operation.
inline std::vector<std::string> TextArgumentsOf(const char* operation)
{
    std::vector<std::string> out;
    for (const SimControl::Call& call : CallsOf(operation)) {
        const char* text = nullptr;
        out.emplace_back(call.args.length() > 0 && (call.args[0] >>= text) && text ? text : "");
    }
    return out;
}

// Whether any argument of any call in the journal mentions the text.
inline bool JournalMentions(const std::string& text)
{
    SimControl::CallSeq_var journal = control()->journal();
    for (CORBA::ULong i = 0; i < journal->length(); ++i)
        for (CORBA::ULong a = 0; a < journal[i].args.length(); ++a) {
            const char* s = nullptr;
            if ((journal[i].args[a] >>= s) && s && std::string(s).find(text) != std::string::npos)
                return true;
            const IdlStubs::ConfigAttrValueArray* records = nullptr;
            if ((journal[i].args[a] >>= records) && records)
                for (CORBA::ULong r = 0; r < records->length(); ++r)
                    if (std::string((*records)[r].value.in()).find(text) != std::string::npos)
                        return true;
        }
    return false;
}

inline std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(SRVLINK2_TEST_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace configtest
