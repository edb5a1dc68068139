// The map dialogs' tests: the map document tests' fixture (one stand-in
// console, a recording host with the project "Shop" current, a document
// per test) with a modal script, and the picture of a window.
#pragma once

#include "docfixture_p.h"

#include <afx/cmodalscript.h>
#include <afx/cwnd.h>

#include <QPixmap>
#include <QWidget>

#include <string>

namespace mapwrighttest {

class DialogsTest : public DocTest {
protected:
    // Writes the window's picture to /tmp/<name>.png; true when written.
    static bool SavePicture(CWnd& wnd, const char* pszName)
    {
        QWidget* pWidget = wnd.GetWidget();
        if (pWidget == nullptr)
            return false;
        return pWidget->window()->grab().save((QString::fromStdString(testing::TempDir()) + "%1.png").arg(pszName));
    }

    // A map with a source "Order", a destination "Invoice" and a temporary
    // variable "Tmp" with the attributes Total (float) and Note (String).
    void MapWithVariables()
    {
        NewMap("Flow");
        CString strName;
        ASSERT_TRUE(m_doc->AddBusObj("Order", mapwright::ROLE_SOURCE, strName, false));
        ASSERT_TRUE(m_doc->AddBusObj("Invoice", mapwright::ROLE_DESTINATION, strName, false));
        auto* pTmp = new CBusObjTmp;
        pTmp->m_strVarName = "Tmp";
        CBusObjTmp::TmpVarAttr attr;
        attr.m_nIndex = 0;
        attr.m_strName = "Total";
        attr.m_strAttrType = "float";
        pTmp->m_attrs.Add(attr);
        attr.m_nIndex = 1;
        attr.m_strName = "Note";
        attr.m_strAttrType = "String";
        pTmp->m_attrs.Add(attr);
        ASSERT_TRUE(m_doc->AddTempVar(pTmp, strName));
        m_doc->SetModifiedFlag(FALSE);
    }

    CModalScript m_script;
};

} // namespace mapwrighttest
