// ZTErrorHandler: the parse error handler of validating parses; shows each
// warning, error and fatal error and records whether errors were seen.
#pragma once

#include <utilscore/utilscore_export.h>

#include <xercesc/sax/ErrorHandler.hpp>

// The earlier generation keeps it inside the library.
#if SUITE_EARLIER_GENERATION
class ZTErrorHandler : public xercesc::ErrorHandler {
#else
class UTILSCORE_EXPORT ZTErrorHandler : public xercesc::ErrorHandler {
#endif
public:
    ZTErrorHandler() = default;
    ~ZTErrorHandler() override;

    // Shows string 32805 (system id, line, message); does not mark the parse failed.
    void warning(const xercesc::SAXParseException& e) override;
    // Marks the parse failed and shows string 32806.
    void error(const xercesc::SAXParseException& e) override;
    // Marks the parse failed and shows string 32807.
    void fatalError(const xercesc::SAXParseException& e) override;
    void resetErrors() override;
    bool getSawErrors() const
    {
        return m_bSawErrors;
    }

private:
    bool m_bSawErrors = false;
};
