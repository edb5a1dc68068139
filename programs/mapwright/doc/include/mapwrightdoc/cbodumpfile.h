// CBoDumpFile: the test-data file (".bo") that keeps one business object
// with all its children as indented text, so that the input of a test run
// can be saved and loaded again. Version 3.0: UTF-8 without a byte-order
// mark, every line ended with CR LF, no escaping (a value holding a line
// break cannot be written). Window-free: failures come back as a text for
// the caller to show.
#pragma once

#include <mapwrightdoc/mapwrightdoc_export.h>

#include <afx/cstring.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

class BusinessObject;

namespace mapwright {

class MAPWRIGHTDOC_EXPORT CBoDumpFile {
public:
    // Makes sure the adapter kit's directory of business-object types holds
    // a type before the reader creates an object of it; false refuses it.
    using RegisterSpec = std::function<bool(const CString& strType)>;

    // For reading.
    explicit CBoDumpFile(const CString& strPath);
    // For writing the object (not owned).
    CBoDumpFile(const BusinessObject* pObject, const CString& strPath);
    virtual ~CBoDumpFile();
    CBoDumpFile(const CBoDumpFile&) = delete;
    CBoDumpFile& operator=(const CBoDumpFile&) = delete;

    // Writes the object to the path, replacing any file there. Nothing is
    // written for a null object or one holding a value with a line break;
    // the first failed write ends the file (closed) and the answer is false.
    // strError says why on false.
    static bool WriteBoDumpToFile(const BusinessObject* pObject, const CString& strPath, CString& strError);
    // The object read, owned by the caller; null (strError says why) when
    // there is no file, it cannot be read, or it is not a 3.0 file whose
    // top-level block yields a business object of a registered type.
    static std::unique_ptr<BusinessObject> LoadBoDumpFromFile(const CString& strPath, const RegisterSpec& registerSpec,
                                                              CString& strError);

    // The file's lines for the object, without their line ends; false (the
    // reason in strError) when a name or value holds a line break.
    static bool FormatLines(const BusinessObject* pObject, std::vector<CString>& lines, CString& strError);

private:
    bool Write(CString& strError);
    std::unique_ptr<BusinessObject> Read(const RegisterSpec& registerSpec, CString& strError);

    // The line primitives of the reader.
    bool ReadLine();
    bool ReadNonEmptyLine();
    bool SkipTo(const char* pszPrefix);
    std::unique_ptr<BusinessObject> ReadBlock(const RegisterSpec& registerSpec);
    bool ReadChildSection(BusinessObject& parent, const RegisterSpec& registerSpec);

    std::FILE* m_pFile = nullptr;
    CString m_strPath;
    const BusinessObject* m_pObject = nullptr;
    CString m_strLine;
    bool m_bReadError = false;
};

} // namespace mapwright
