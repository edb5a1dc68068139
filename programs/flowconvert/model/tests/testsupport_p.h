// What the model's tests share: a server diagram that journals every call,
// a document holding it, the texts of recorded boxes, the model's message
// texts and the fixtures.
#pragma once

#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertmodel/iscndocument.h>

#include <afx/msgboxscript.h>

#include <testsupport/boxtexts.h>
#include <testsupport/files.h>

#include <string>
#include <vector>

namespace flowconverttest {

class CJournalDiagram : public flowconvert::IScnServerDiagram {
public:
    CString GetName() override { return m_strName; }
    CString GetLabel() override { return m_strLabel; }
    long GetParentUID() override { return m_nParentUID; }
    bool ClearDiagram() override;
    bool AddNode(long nKind, long nUID) override;
    bool AddLink(long nKind, long nUID, long nFromUID, long nToUID) override;
    bool SetNodeLabelDesc(long nUID, const CString& strLabel, const CString& strDescription) override;
    bool SetLinkLabelDesc(long nUID, const CString& strLabel, const CString& strDescription) override;
    bool SetNodeAction(long nUID, const CString& strCode) override;
    bool SetNodeIterator(long nUID, const CString& strVariable, const CString& strBusObj, int nType) override;
    bool SetNodeServiceCall(long nUID, const CString& strRegBusObj, const CString& strRegVerb,
                            const CString& strCmpBusObj, const CString& strCmpVerb, const CString& strRegRef,
                            const CString& strCmpRef) override;
    bool SetLinkTransition(long nUID, bool bTransition, const CString& strText) override;
    long GetUniqID() override { return m_nNextUniq++; }
    bool AddSubdiagram(long nUID, const CString& strName) override;
    void RemoveSubdiagram(long nUID) override;
    bool SetSubdiagramLabel(long nUID, const CString& strLabel) override;

    std::vector<std::string> m_journal;
    CString m_strName = "Create";
    CString m_strLabel;
    long m_nParentUID = -1;
    long m_nNextUniq = 32700;
    bool m_bClearFails = false;
};

class CJournalDocument : public flowconvert::IScnDocument {
public:
    flowconvert::IScnServerDiagram* GetServerDiagram() override { return &m_diagram; }
    CJournalDiagram m_diagram;
};

using testsupport::BoxTexts;
// A message of the model's resource library, as a format.
std::string ModelString(unsigned int nID);
std::string FixturePath(const char* pszName);
using testsupport::ReadFile;
// Reads old diagram text into the model.
void ReadText(flowconvert::CScnEditModel& model, const std::string& text);

} // namespace flowconverttest
