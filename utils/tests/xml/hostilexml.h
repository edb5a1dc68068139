// Hostile XML texts that every reader of outside XML must survive, shared by
// the tests of the three readers (document base, server XML, RZmi messages),
// and a loopback listener that shows whether a parser tried to fetch an
// outside DTD or entity.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace hostilexml {

// Listens on 127.0.0.1 (a port the system chooses) and never answers.
class LoopbackListener {
public:
    LoopbackListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_fd, 8) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_nPort = ntohs(addr.sin_port);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;
    ~LoopbackListener()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // 0 when the socket could not listen.
    int Port() const { return m_nPort; }
    // True when a connection has arrived (waits at most nMs).
    bool SawConnection(int nMs) const
    {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, nMs) > 0;
    }
    std::string Url(const char* pszPath) const { return "http://127.0.0.1:" + std::to_string(m_nPort) + pszPath; }

private:
    int m_fd = -1;
    int m_nPort = 0;
};

struct HostileCase {
    const char* name;
    std::string text;
    // The parser is asked for an outside reference even without validation
    // (entities); an outside DTD alone is only asked for when validating.
    bool bAsksResolver;
    // Without validation the text may parse (an outside DTD is skipped);
    // every other case must fail.
    bool bMayParseWithoutValidation;
};

// A billion laughs: 10^10 characters if every entity were expanded.
inline std::string EntityBomb()
{
    std::string text = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
    const char* names[] = {"b", "c", "d", "e", "f", "g", "h", "i", "j"};
    const char* prev = "a";
    for (const char* name : names) {
        text += std::string("<!ENTITY ") + name + " \"";
        for (int i = 0; i < 10; ++i)
            text += std::string("&") + prev + ";";
        text += "\">";
        prev = name;
    }
    return text + "]><r>&j;</r>";
}

// secretUrl names a file whose content must never reach a document.
inline std::vector<HostileCase> HostileCases(const LoopbackListener& listener, const std::string& secretUrl)
{
    return {
        {"malformed", "<r><open></r>", false, false},
        {"outside DTD on disk", "<!DOCTYPE r SYSTEM \"file:///etc/passwd\"><r/>", false, true},
        {"outside DTD over http", "<!DOCTYPE r SYSTEM \"" + listener.Url("/x.dtd") + "\"><r/>", false, true},
        {"outside parameter entity", "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + listener.Url("/p.dtd") + "\"> %p;]><r/>",
         true, false},
        {"outside general entity on disk", "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + secretUrl + "\">]><r>&e;</r>", true,
         false},
        {"outside general entity over http",
         "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + listener.Url("/e") + "\">]><r>&e;</r>", true, false},
        {"entity bomb", EntityBomb(), false, false},
    };
}

} // namespace hostilexml
