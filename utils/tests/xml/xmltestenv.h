// Shared helpers of the XML document tests.
#pragma once

#include <utils/ztdomdocbase.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <string>

namespace xmltest {

// A document class with a small DTD of its own.
class CTestDoc : public ZTDOMDocBase {
public:
    CTestDoc() = default;
    explicit CTestDoc(const DOM_Document& doc) : ZTDOMDocBase(doc) {}
    CString GetDTD() override;
    // Parses text (without validation) into the held document; false when it fails.
    bool Load(const std::string& text);
    xercesc::DOMElement* Root();
};

// The whole content of a file ("" when it cannot be read).
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& data);
// A fresh, empty folder below TMPDIR for one test.
std::string MakeTempDir();
// Texts of the boxes a script recorded, joined by "|".
std::string BoxTexts(const CMessageBoxScript& script);
// The golden file's path.
std::string GoldenPath(const char* pszName);
// A UTF-8 text of a DOM string.
std::string Utf8(const XMLCh* p);

} // namespace xmltest
