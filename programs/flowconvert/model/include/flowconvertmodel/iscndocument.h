// What the diagram model and its components need of the document that holds
// them: the server diagram they mirror themselves into and draw identifiers
// from (the program's document wraps the server's diagram object; the tests
// give a recording one), and the place to report a new sub-diagram.
#pragma once

#include <flowconvertmodel/flowconvertmodel_export.h>

#include <afx/cstring.h>

namespace flowconvert {

class FLOWCONVERTMODEL_EXPORT IScnServerDiagram {
public:
    virtual ~IScnServerDiagram();

    virtual CString GetName() = 0;
    virtual CString GetLabel() = 0;
    // -1 for a scenario's main diagram, else the node that owns it.
    virtual long GetParentUID() = 0;

    // The mirroring calls: false when the server refused.
    virtual bool ClearDiagram() = 0;
    virtual bool AddNode(long nKind, long nUID) = 0;
    virtual bool AddLink(long nKind, long nUID, long nFromUID, long nToUID) = 0;
    virtual bool SetNodeLabelDesc(long nUID, const CString& strLabel, const CString& strDescription) = 0;
    virtual bool SetLinkLabelDesc(long nUID, const CString& strLabel, const CString& strDescription) = 0;
    virtual bool SetNodeAction(long nUID, const CString& strCode) = 0;
    virtual bool SetNodeIterator(long nUID, const CString& strVariable, const CString& strBusObj, int nType) = 0;
    virtual bool SetNodeServiceCall(long nUID, const CString& strRegBusObj, const CString& strRegVerb,
                                    const CString& strCmpBusObj, const CString& strCmpVerb, const CString& strRegRef,
                                    const CString& strCmpRef) = 0;
    virtual bool SetLinkTransition(long nUID, bool bTransition, const CString& strText) = 0;

    // The scenario's next unique identifier (each call uses one up).
    virtual long GetUniqID() = 0;
    // Whether the server's model of the scenario holds a node or link of
    // that identifier (false where nothing is known of it).
    virtual bool IsIDTaken(long nUID);
    // The sub-diagram of a node: added (or taken back), removed, labelled.
    virtual bool AddSubdiagram(long nUID, const CString& strName) = 0;
    virtual void RemoveSubdiagram(long nUID) = 0;
    virtual bool SetSubdiagramLabel(long nUID, const CString& strLabel) = 0;
};

class FLOWCONVERTMODEL_EXPORT IScnDocument {
public:
    virtual ~IScnDocument();

    // Null when the document has none (a diagram read on its own).
    virtual IScnServerDiagram* GetServerDiagram() = 0;
    // A sub-diagram was added for a node (the template tree shows it).
    virtual void OnSubdiagramAdded(long nUID) { (void)nUID; }
};

} // namespace flowconvert
