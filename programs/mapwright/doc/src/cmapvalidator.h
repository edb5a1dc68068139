// CMapValidator: one run of comparing the open map against the current
// business-object definitions. CorrectOperationPaths re-derives every
// operation's destination and source paths and corrects what drifted;
// CheckDestinations reports the verbs, keys, required attributes and child
// business objects of the filled destinations that no operation writes.
// Made on the stack for one run; each business object is examined once.
#pragma once

#include <utils/operation.h>

#include <afx/cmapstringtostring.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

namespace srvlink2 {
class CRZBusObjDef;
}

namespace mapwright {

class CMapwrightDoc;

class CMapValidator {
public:
    // The run works on that document (the one being validated).
    explicit CMapValidator(CMapwrightDoc& doc);
    CMapValidator(const CMapValidator&) = delete;
    CMapValidator& operator=(const CMapValidator&) = delete;

    // True when no operation refers to a vanished attribute.
    bool CorrectOperationPaths(bool bAutoCorrect);
    void CheckDestinations();
    void CheckBusObjInstance(const CString& strPath);
    void CheckUntouchedOutputs();

    // The attribute's path below the business object ("[0]." below one of
    // multiple cardinality).
    static CString MakeChildPath(const COperationBase::BOAttrPath& path, const CString& strName);
    bool IsInsideLastSubmap(const CString& strDest) const;
    bool IsChecked(const CString& strPath) const;
    void MarkChecked(const CString& strPath, const CString& strType);
    static CString GetOwnerPath(const COperationBase::BOAttrPath& path);
    static CString GetParentPath(const CString& strPath);

private:
    CMapwrightDoc& GetDocument() const { return m_doc; }
    // One path of an operation: corrected in place; false when it vanished.
    bool CorrectPath(COperationBase* pOperation, COperationBase::BOAttrPath& path, bool bSource, bool& bMapChanged,
                     bool& bOpChanged, CStringArray& vanished);
    // The key, required and child lines of the definition's attributes not
    // written below strOwner (a path the separator is appended to).
    void ReportAttributes(srvlink2::CRZBusObjDef* pDef, const COperationBase::BOAttrPath* pOwner,
                          const CString& strOwner);

    CMapwrightDoc& m_doc;
    int m_nIndex = 0;
    CString m_strLastSubmapDest;
    CMapStringToString m_checked{10}; // business-object path (indexes dropped) -> its type
};

} // namespace mapwright
