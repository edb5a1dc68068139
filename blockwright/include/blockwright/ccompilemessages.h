// Compile results: the console's compile-result XML parsed into messages
// (CCompileMessages, CCompileMsg), or rendered as display lines for a
// host's output window.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/carray.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

namespace blockwright {

class BLOCKWRIGHT_EXPORT CCompileMsg {
public:
    enum _EMsgType : int { MSG_UNKNOWN = 0, MSG_ERROR = 1, MSG_WARNING = 2, MSG_INFO = 3 };
    enum _EFoundAt : int { FOUND_UNKNOWN = 0, FOUND_JAVA_GENERATION = 1, FOUND_JAVA_COMPILE = 2 };

    CCompileMsg() = default;
    CCompileMsg(const CCompileMsg&) = default;
    CCompileMsg& operator=(const CCompileMsg&) = default;
    ~CCompileMsg() = default;

    _EMsgType GetMsgType() const { return m_eMsgType; }
    _EFoundAt GetFoundAt() const { return m_eFoundAt; }
    CString GetMessage() const { return m_strMessage; }
    CString GetLabel() const { return m_strLabel; }
    int GetRelLineNum() const { return m_nRelLineNum; }
    int GetAbsLineNum() const { return m_nAbsLineNum; }
    int GetUniqID() const { return m_nUniqID; }
    bool HasUniqID() const { return m_nUniqID != -1; }
    bool IsError() const { return m_eMsgType == MSG_ERROR; }
    bool IsInternal() const { return m_bInternal; }

    // One display line for the output window.
    static CString FormatMessage(const CCompileMsg& msg);

protected:
    CCompileMsg(_EMsgType eMsgType, _EFoundAt eFoundAt, const CString& strMessage, bool bInternal,
                const CString& strLabel, int nRelLineNum, int nAbsLineNum, int nUniqID);

private:
    friend class CCompileMessages;

    _EMsgType m_eMsgType = MSG_UNKNOWN;
    _EFoundAt m_eFoundAt = FOUND_UNKNOWN;
    CString m_strMessage;
    CString m_strLabel;
    int m_nRelLineNum = -1;
    int m_nAbsLineNum = -1;
    int m_nUniqID = -1;
    bool m_bInternal = false;
};

class BLOCKWRIGHT_EXPORT CCompileMessages {
public:
    CCompileMessages(const CCompileMessages&) = delete;
    CCompileMessages& operator=(const CCompileMessages&) = delete;
    virtual ~CCompileMessages();

    // Parses the text into a new list that the caller deletes. Returns the
    // success flag; *ppList stays null when the text does not parse, so a
    // failed compile (non-null list, false) is told from bad text.
    static bool GetCompileMessages(const CString& strXml, CCompileMessages** ppList);
    // Renders the text as display lines (emptied first). bJavaErrorsOnly drops
    // non-error messages of the Java compile stage; bAddSummary appends the
    // verdict line. Returns the success flag; false for text that does not parse.
    static bool GetCompileMessages(const CString& strXml, CStringArray& lines, bool bJavaErrorsOnly, bool bAddSummary);

    CString GetName() const { return m_strName; }
    bool IsCompileSuccess() const { return m_bSuccess; }
    CArray<CCompileMsg, const CCompileMsg&>* GetMessages() { return &m_messages; }

protected:
    CCompileMessages(const CString& strName, bool bSuccess);

private:
    CString m_strName;
    bool m_bSuccess = false;
    CArray<CCompileMsg, const CCompileMsg&> m_messages;
};

} // namespace blockwright
