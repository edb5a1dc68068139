/*
 * Builds the small order map that the XML tests compare with golden files and puts it into a map
 * document. The model is filled with fixed values first, then a new document is created and its
 * sections are written from the model. The rebuilding step stands apart so that a loaded document
 * can go through it too. Changing any value here changes the saved bytes, so the golden files must
 * change with it.
 */
#include "mapfixture.h"

namespace xmltest {

COperationBase::BOAttrPath MakePath(const char* pszPath, const char* pszType, bool bBusObj)
{
    COperationBase::BOAttrPath path;
    path.m_strPath = pszPath;
    path.m_strAttrType = pszType;
    path.m_bBusObj = bBusObj;
    return path;
}

void BuildOrderMap(CSmallMap& map)
{
    map.props.m_strName = "Order";
    map.props.m_strVersion = "1.0.0";
    map.props.m_strDescription = "Order map";
    map.props.m_strCreationDate = "20261201";
    map.props.m_strLastModified = "20261215";
    map.props.m_eMapDirection = EMapDirection::APP_TO_GEN;
    map.props.m_strImports = "java.util.*";
    map.props.m_strDeclarations = "int n;";

    auto* pIn = new CBusObjIn;
    // The indexes 0, 1 and 2 match the order in which the three variables are added. Nothing here
    // deletes the objects; they are left to the list.
    pIn->m_nIndex = 0;
    pIn->m_strVarName = "src";
    pIn->m_strBOType = "AppOrder";
    pIn->m_strVersion = "1.0.0";
    pIn->m_rect = RECT{10, 20, 110, 80};
    map.vars.Add(pIn);
    auto* pOut = new CBusObjOut;
    pOut->m_nIndex = 1;
    pOut->m_strVarName = "dst";
    pOut->m_strBOType = "GenOrder";
    pOut->m_strVersion = "1.0.0";
    pOut->m_rect = RECT{200, 20, 300, 80};
    map.vars.Add(pOut);
    auto* pTmp = new CBusObjTmp;
    pTmp->m_nIndex = 2;
    pTmp->m_strVarName = "tmp";
    pTmp->m_strBOType = "Temp";
    pTmp->m_strVersion = "1.0.0";
    pTmp->m_rect = RECT{10, 120, 110, 180};
    CBusObjTmp::TmpVarAttr attr;
    // Attribute indexes start again at 0 inside each temporary variable.
    attr.m_nIndex = 0;
    attr.m_strAttrType = "int";
    attr.m_strName = "count";
    pTmp->m_attrs.Add(attr);
    map.vars.Add(pTmp);

    auto* pCopy = new COperationCopy;
    pCopy->m_nExecutionOrder = 1;
    pCopy->m_nDisplayOrder = 1;
    pCopy->m_strBusObjVersion = "1.0.0";
    pCopy->m_strComment = "copy id";
    pCopy->m_destination = MakePath("dst.Id", "String");
    pCopy->m_sources.Add(MakePath("src.Id", "String"));
    // The blanks and line breaks around the code are deliberate: the golden test expects only the
    // statement itself to come back.
    pCopy->m_strReferencedCode = "\r\n  dst.Id = src.Id;\t\r\n";
    map.ops.Add(pCopy);
    auto* pSet = new COperationSetValue;
    pSet->m_nExecutionOrder = 2;
    pSet->m_nDisplayOrder = 2;
    pSet->m_bAutoUpgrade = true;
    pSet->m_strBusObjVersion = "1.0.0";
    pSet->m_destination = MakePath("dst.Status", "String");
    pSet->m_bValueIsString = true;
    pSet->m_strValue = "NEW";
    map.ops.Add(pSet);

    map.msgs.SetMsgLocale("en_US");
    map.msgs.SetCommonComment("Order messages");
    CUserMsg msg(1000, "Order %1 failed", "Shown when an order fails");
    map.msgs.Add(msg);
}

// Fills the document in memory only; the caller writes the file. The document must be created
// first, because RebuildSections works on an existing one.
void SaveMap(CZTMapDOM& doc, CSmallMap& map)
{
    doc.CreateNewDocument(map.props.m_strName);
    RebuildSections(doc, map);
}

void RebuildSections(CZTMapDOM& doc, CSmallMap& map)
{
    doc.SetMapProperties(&map.props);
    // Sorts the caller's list in place, before both the diagram and the operations section are
    // written from it, so the two see the same order.
    map.ops.SortByExecOrder();
    doc.GenerateServerDiagram(&map.props, &map.vars, &map.ops);
    doc.SetGUIBusObjs(&map.vars);
    doc.SetGUIOperations(&map.ops);
    doc.SetMessages(map.msgs);
}

} // namespace xmltest
