// CDlgSplit: the split of one source attribute into a destination
// attribute: the delimiter and the position (1 to 9999) of the piece to
// take. OK is enabled only while both hold text; on OK the destination gets
// the split (index position - 1, the delimiter as its source's first) and
// its code from the translator, which becomes the dialog's generated code
// (empty when the translator gave none).
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <mapwrightclassicmodel/ctranslationrequest.h>

#include <afx/cdialog.h>

namespace srvlink {
class CRZServer;
}

namespace mapwrightclassic {

class CObjMapBODefAttr;

class MAPWRIGHTCLASSICAPP_EXPORT CDlgSplit : public CDialog {
public:
    CDlgSplit(CObjMapBODefAttr& source, CObjMapBODefAttr& dest, srvlink::CRZServer* pServer, TranslationPrompt& prompt,
              CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strDelimiter;
    int m_nPosition = 1;
    CString m_strGeneratedCode;
    // How the translator's calls run (in place when empty).
    ServerCallRunner m_run;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnEditChange();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateOk();

    CObjMapBODefAttr& m_source;
    CObjMapBODefAttr& m_dest;
    srvlink::CRZServer* m_pServer;
    TranslationPrompt& m_prompt;
};

} // namespace mapwrightclassic
