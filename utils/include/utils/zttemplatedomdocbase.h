// CZTTemplateDOMDocBase: base of collaboration template documents (root
// CollabTemplate): their DTD, name, versions and renaming.
#pragma once

#include <utilscore/utilscore_export.h>
#include <utils/ztdomdocbase.h>

class UTILSCORE_EXPORT CZTTemplateDOMDocBase : public ZTDOMDocBase {
public:
    CZTTemplateDOMDocBase();
    CZTTemplateDOMDocBase(const CZTTemplateDOMDocBase& other);
    CZTTemplateDOMDocBase& operator=(const CZTTemplateDOMDocBase& other);
    ~CZTTemplateDOMDocBase() override;

    // The CollabTemplate DOCTYPE block.
    CString GetDTD() override;
    CString GetTemplateName();
    CString GetTemplateVersion();
    void SetTemplateVersion(const CString& strVersion);
    CString GetFormatVersion();
    void SetFormatVersion(const CString& strVersion);
    // Renames the template and, when it has one, its class name property.
    bool RenameTemplateName(const CString& strNewName);

protected:
    // When no document is held, holds a new one made by xerces' DOM
    // implementation: no namespace, the root CollabTemplate, no document type.
    void CreateTemplateDocument();
};
