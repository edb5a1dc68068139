// ReturnStatusDescriptor: the status of a verb call and its error message.
#pragma once

#include <adapterkit/adapterkit_export.h>

class StringMessage;

class ADAPTERKIT_EXPORT ReturnStatusDescriptor {
public:
    static const char* const RETURN_DELIM; // the one-character text 0x04

    ReturnStatusDescriptor();
    explicit ReturnStatusDescriptor(const char* errorMsg);
    ReturnStatusDescriptor(int status, const char* errorMsg);
    explicit ReturnStatusDescriptor(StringMessage* message); // reads a return status record
    ReturnStatusDescriptor(const ReturnStatusDescriptor&) = delete;
    ReturnStatusDescriptor& operator=(const ReturnStatusDescriptor&) = delete;
    ~ReturnStatusDescriptor();

    int getStatus() const { return m_status; }
    void setStatus(int status) { m_status = status; }
    const char* getErrorMsg() const { return m_errorMsg; }
    void seterrMsg(const char* text); // copied; null leaves none

    StringMessage* toStringMessage() const; // the caller destroys it

private:
    char* m_errorMsg = nullptr;
    int m_status = 0;
};
