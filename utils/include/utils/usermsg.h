// CUserMsg and CUserMsgs: the user messages a map or collaboration template
// carries (numbered texts with explanations, one locale, a common comment).
// Their XML form is the Messages section (ZTDOMDocBase::SetMessages/GetMessages).
#pragma once

#include <utilscore/utilscore_export.h>

#include <afx/carray.h>
#include <afx/cobject.h>
#include <afx/cstring.h>

class UTILSCORE_EXPORT CUserMsg : public CObject {
public:
    CUserMsg();
    CUserMsg(int nKey, const CString& strBody, const CString& strComment);
    CUserMsg(const CUserMsg& other);
    CUserMsg& operator=(const CUserMsg& other);
    ~CUserMsg() override;

    void Set(int nKey, const CString& strBody, const CString& strComment);
    void SetMsgKey(int nKey) { m_nKey = nKey; }
    int GetMsgKey() const { return m_nKey; }
    const CString& GetMsgBody() const { return m_strBody; }
    void SetMsgBody(const CString& strBody) { m_strBody = strBody; }
    const CString& GetMsgComment() const { return m_strComment; }
    void SetMsgComment(const CString& strComment) { m_strComment = strComment; }
    // Diagnostic dump; does not change the message.
    void DebugDump() const;

private:
    int m_nKey = -1;
    CString m_strBody;
    CString m_strComment;
};

class UTILSCORE_EXPORT CUserMsgs : public CArray<CUserMsg, CUserMsg&> {
public:
    // No messages, the system locale, an empty common comment.
    CUserMsgs();
    ~CUserMsgs() override;

    const CString& GetMsgLocale() const { return m_strLocale; }
    void SetMsgLocale(const CString& strLocale) { m_strLocale = strLocale; }
    const CString& GetCommonComment() const { return m_strCommonComment; }
    void SetCommonComment(const CString& strComment) { m_strCommonComment = strComment; }
    void DebugDump() const;
    // "language_COUNTRY" of the system default locale; "en_US" when unknown.
    static CString GetSystemLocale();

private:
    CString m_strLocale;
    CString m_strCommonComment;
};
