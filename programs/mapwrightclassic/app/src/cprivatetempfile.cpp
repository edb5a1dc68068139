/*
 * Writes a text to a temporary file through m_file, naming it "map" plus the suffix, if there is
 * one.
 */
#include <mapwrightclassicapp/cprivatetempfile.h>

namespace mapwrightclassic {

CPrivateTempFile::CPrivateTempFile() : m_file("mapwrightclassic") {}

CPrivateTempFile::~CPrivateTempFile() = default;

bool CPrivateTempFile::Create(const char* pszSuffix, const CString& text)
{
    return m_file.Create(CString("map") + (pszSuffix != nullptr ? pszSuffix : ""), text);
}

} // namespace mapwrightclassic
