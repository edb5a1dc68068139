#include <rzmi/callinterpreter.h>

ICallInterpreter::ICallInterpreter(LPCSTR lpszCoreObjectName, LPCSTR lpszCoreObjectType)
    : m_strCoreObjectName(lpszCoreObjectName),
      m_strCoreObjectType(lpszCoreObjectType)
{}

ICallInterpreter::~ICallInterpreter() = default;
