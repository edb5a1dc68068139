// A console link of the object dialog tests that cannot reach its console:
// every connection attempt is refused.
#pragma once

#include <srvlink2/consolelink.h>
#include <srvlink2/ztcommsexception.h>

namespace qvtest {

class UnreachableConsole : public srvlink2::ConsoleLink {
public:
    bool isConnected() override { return false; }
    void connect() override { throw new srvlink2::ZtCommsException("refused"); }
    void connect(const CString&, int) override { throw new srvlink2::ZtCommsException("refused"); }
};

} // namespace qvtest
