// ZTErrorHandlerSilent: records that the parser reported errors, shows nothing.
#pragma once

#include <xercesc/sax/ErrorHandler.hpp>

class ZTErrorHandlerSilent : public xercesc::ErrorHandler {
public:
    ZTErrorHandlerSilent() = default;
    ~ZTErrorHandlerSilent() override;

    void warning(const xercesc::SAXParseException& e) override;
    void error(const xercesc::SAXParseException& e) override;
    void fatalError(const xercesc::SAXParseException& e) override;
    void resetErrors() override;
    bool getSawErrors() const { return m_bSawErrors; }

private:
    // Set by error and fatalError, not by warning, and kept until resetErrors; a handler reused
    // without a reset still reports the errors of the parse before.
    bool m_bSawErrors = false;
};
