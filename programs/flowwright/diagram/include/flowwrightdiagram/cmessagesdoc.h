// CMessagesDoc: the template's user messages while their window is open.
// Opening reads the catalogue from the template document into the grid
// (CUserMsgView) and the common comment (CUserMsgCommentView); closing
// stores the views' edits back into the template document without asking.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <utils/usermsg.h>

#include <afx/cdocument.h>

class CArchive;

namespace flowwright {

class FLOWWRIGHTDIAGRAM_EXPORT CMessagesDoc : public CDocument {
    DECLARE_DYNCREATE(CMessagesDoc)
public:
    CMessagesDoc();
    ~CMessagesDoc() override;

    // The name is ignored: the messages come from the host's template
    // document, with a status text while they are read.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // Stores the messages (SaveMessages) and never asks: TRUE.
    BOOL SaveModified() override;
    // The title is always string 33649.
    void SetTitle(LPCTSTR lpszTitle) override;
    void Serialize(CArchive& ar) override;

    // When modified: the views store their content into the catalogue, the
    // catalogue goes into the template document, the flag is cleared. The
    // application also calls it before it saves the template.
    void SaveMessages();

    const CUserMsgs& GetMessages() const { return m_msgs; }

private:
    CUserMsgs m_msgs;
};

} // namespace flowwright
