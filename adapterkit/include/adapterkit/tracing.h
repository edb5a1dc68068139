// Tracing: the connector's trace level and trace writer (no output in this library).
#pragma once

#include <adapterkit/adapterkit_export.h>

class ADAPTERKIT_EXPORT Tracing {
public:
    static const int LEVEL0, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5;
    static const char* const TRACELEVEL; // "AgentTraceLevel"
    static const char* getIndent();
    static void setIndent(const char* indent);

    // The level is the configuration property "AgentTraceLevel" when it has a value, else LEVEL0.
    explicit Tracing(const char* name);
    Tracing(const Tracing&) = delete;
    Tracing& operator=(const Tracing&) = delete;
    ~Tracing();

    void write(int level, const char* text, const char* text2 = nullptr) const;
    void setTraceLevel(int level) { m_level = level; }
    int getTraceLevel() const { return m_level; }
    const char* getName() const { return m_name; }
    void setName(const char* name);

private:
    char* m_name = nullptr;
    int m_level = 0;
};
