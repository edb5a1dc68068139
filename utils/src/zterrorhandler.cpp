// The parse error handlers: the one that shows what the parser reports and
// the silent one of the silently validating parses.
#include <utils/zterrorhandler.h>

#include "utilsmain_p.h"
#include "utilsres.h"
#include "zterrorhandlersilent_p.h"
#include "ztxmltext_p.h"

#include <afx/msgbox.h>

#include <xercesc/sax/SAXParseException.hpp>

#include <array>
#include <cstdio>

namespace {

// Formats one report into a buffer of this call (so parses on several
// threads never share it) and shows it in an OK box.
void ShowParseMessage(UINT nID, const xercesc::SAXParseException& e)
{
    const CString strFormat = UtilsLoadString(nID);
    const CString strSystemId = ztxml::FromXml(e.getSystemId());
    const CString strMessage = ztxml::FromXml(e.getMessage());
    std::array<char, 2048> buffer{};
    std::snprintf(buffer.data(), buffer.size(), strFormat.GetString(), strSystemId.GetString(),
                  static_cast<int>(e.getLineNumber()), strMessage.GetString());
    AfxMessageBox(buffer.data(), MB_OK);
}

} // namespace

ZTErrorHandler::~ZTErrorHandler() = default;

void ZTErrorHandler::warning(const xercesc::SAXParseException& e)
{
    ShowParseMessage(IDS_XML_WARNING, e);
}

void ZTErrorHandler::error(const xercesc::SAXParseException& e)
{
    m_bSawErrors = true;
    ShowParseMessage(IDS_XML_ERROR, e);
}

void ZTErrorHandler::fatalError(const xercesc::SAXParseException& e)
{
    m_bSawErrors = true;
    ShowParseMessage(IDS_XML_FATAL_ERROR, e);
}

void ZTErrorHandler::resetErrors()
{
    m_bSawErrors = false;
}

ZTErrorHandlerSilent::~ZTErrorHandlerSilent() = default;

void ZTErrorHandlerSilent::warning(const xercesc::SAXParseException&) {}

void ZTErrorHandlerSilent::error(const xercesc::SAXParseException&)
{
    m_bSawErrors = true;
}

void ZTErrorHandlerSilent::fatalError(const xercesc::SAXParseException&)
{
    m_bSawErrors = true;
}

void ZTErrorHandlerSilent::resetErrors()
{
    m_bSawErrors = false;
}
