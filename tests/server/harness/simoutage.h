// What a scenario test does to the simulated server of its test program:
// stops it (SIGSTOP) and lets it go on, ends it and starts it again, and
// undoes what is left at the test's end (a stopped server resumed, an ended
// one started again with the account the test uses). Also the main of such
// a test program, the server registered under a name of the test's.
#pragma once

#include "simharness.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace simharness {

class SimOutage {
public:
    SimOutage(std::string user, std::string password) : m_user(std::move(user)), m_password(std::move(password)) {}
    ~SimOutage() { Undo(); }
    SimOutage(const SimOutage&) = delete;
    SimOutage& operator=(const SimOutage&) = delete;

    void Pause()
    {
        servers().pauseServer();
        m_bPaused = true;
    }
    void Resume()
    {
        servers().resumeServer();
        m_bPaused = false;
    }
    // The server ends as a crash would leave it (it may end before it answers).
    void Kill()
    {
        m_bKilled = true;
        try {
            control()->shutdown();
        } catch (const CORBA::Exception&) {
            // Gone before the answer.
        }
    }
    // Started again, the account made again.
    void Restart()
    {
        servers().restartServer();
        control()->setAccount(m_user.c_str(), m_password.c_str());
        m_bKilled = false;
        m_bPaused = false;
    }
    void Undo()
    {
        if (m_bPaused)
            Resume();
        if (m_bKilled)
            Restart();
    }
    bool Killed() const { return m_bKilled; }

private:
    std::string m_user, m_password;
    bool m_bPaused = false;
    bool m_bKilled = false;
};

} // namespace simharness
