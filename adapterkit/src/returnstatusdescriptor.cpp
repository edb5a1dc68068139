#include <adapterkit/returnstatusdescriptor.h>
#include <adapterkit/stringmessage.h>

#include "akinternal.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

const char* const ReturnStatusDescriptor::RETURN_DELIM = "\x04";

ReturnStatusDescriptor::ReturnStatusDescriptor() = default;

ReturnStatusDescriptor::ReturnStatusDescriptor(const char* errorMsg) : m_errorMsg(akStrDup(errorMsg)) {}

ReturnStatusDescriptor::ReturnStatusDescriptor(int status, const char* errorMsg)
    : m_errorMsg(akStrDup(errorMsg)),
      m_status(status)
{}

ReturnStatusDescriptor::ReturnStatusDescriptor(StringMessage* message)
{
    if (!message || !message->nextToken())
        return;
    if (const char* status = message->nextToken())
        m_status = std::atoi(status);
    const char* text = message->nextToken();
    if (text && std::strcmp(text, "null") != 0)
        m_errorMsg = akStrDup(text);
}

ReturnStatusDescriptor::~ReturnStatusDescriptor()
{
    akFreeText(m_errorMsg);
}

void ReturnStatusDescriptor::seterrMsg(const char* text)
{
    char* copy = akStrDup(text);
    akFreeText(m_errorMsg);
    m_errorMsg = copy;
}

StringMessage* ReturnStatusDescriptor::toStringMessage() const
{
    auto message = std::make_unique<StringMessage>();
    message->appendField("ReturnStatusDescriptor");
    message->appendField(std::to_string(m_status).c_str());
    message->appendField(m_errorMsg);
    return message.release();
}
