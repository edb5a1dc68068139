/*
 * Edits the variables of a map's temporary slot and supplies the in-place controls for their
 * cells. The static methods change the model directly and report refusal by null, false or a lower
 * count, leaving it to the caller to mark the document or redraw. CCellEdit reports its text once
 * through m_done, whether it ends by Enter, Escape or loss of focus, and then destroys itself.
 */
#include <mapwrightclassicapp/ctmpvariables.h>

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjtmp.h>

#include <afx/winmsg.h>

#include <QTimer>

#include <algorithm>

namespace mapwrightclassic {

bool CTmpVariables::IsVariableType(const CString& type)
{
    return std::any_of(std::begin(kTypes), std::end(kTypes), [&type](const char* p) { return type == p; });
}

// Adds a variable of the default type under a newly made name; a definition in another role gets
// none and the result is null.
CObjTmpVar* CTmpVariables::Add(CObjMapBODef& tmp)
{
    if (tmp.GetRole() != SlotTemporary)
        return nullptr;
    auto* pVar = new CObjTmpVar(CNativeMapModel::NewTempVarName(tmp), kNewType, &tmp);
    tmp.AddAttr(pVar);
    return pVar;
}

// Surrounding blanks are cut, and a name of blanks alone is refused with the old one kept.
bool CTmpVariables::Rename(CObjMapBODefAttr& var, const CString& name)
{
    CString trimmed = name;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return false;
    var.name(trimmed);
    return true;
}

bool CTmpVariables::SetType(CObjMapBODefAttr& var, const CString& type)
{
    if (!IsVariableType(type))
        return false;
    var.IattrType(type);
    return true;
}

// Returns how many variables were really removed.
int CTmpVariables::Remove(CNativeMapModel& map, CObjMapBODef& tmp, const std::vector<CObjMapBODefAttr*>& vars)
{
    int nRemoved = 0;
    for (CObjMapBODefAttr* pVar : vars) {
        bool bOurs = false;
        // Compares pointers without reading through pVar, so an entry that is not, or no longer,
        // in tmp is skipped; a variable listed twice counts once.
        for (INT_PTR i = 0; i < tmp.GetAttrCount() && !bOurs; ++i)
            bOurs = tmp.GetAttr(i) == pVar;
        if (!bOurs)
            continue;
        // The flows at the variable go with it (the map owns them).
        std::vector<CDataFlow*> flows;
        for (CDataFlow* pFlow : map.m_links)
            if (pFlow->m_pSource == pVar || pFlow->m_pDest == pVar)
                flows.push_back(pFlow);
        // Collected first because RemoveLink changes the list that the loop above walks.
        for (CDataFlow* pFlow : flows)
            map.RemoveLink(pFlow);
        // An input of another attribute that read the variable reads nothing.
        for (CBusObjWindowData* pWindow : map.m_windows) {
            CObArray attrs;
            pWindow->m_pDef->CollectAttrs(attrs);
            for (INT_PTR i = 0; i < attrs.GetSize(); ++i) {
                auto* pAttr = static_cast<CObjMapBODefAttr*>(attrs.GetAt(i));
                for (INT_PTR k = 0; k < pAttr->m_inputs.GetSize(); ++k)
                    if (auto* pInput = static_cast<MetaAttr*>(pAttr->m_inputs.GetAt(k)); pInput->m_pSource == pVar)
                        pInput->m_pSource = nullptr;
            }
        }
        // Last, after the flows and inputs that point at the variable are gone.
        if (tmp.RemoveAttr(pVar))
            ++nRemoved;
    }
    return nRemoved;
}

BEGIN_MESSAGE_MAP(CCellEdit, CEdit)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CCellEdit::Finish(bool bCommit)
{
    // Destroying the window can take the focus away and call this again; without the guard an
    // Escape would be followed by a commit.
    if (m_bDone)
        return;
    m_bDone = true;
    CString text;
    GetWindowText(text);
    if (m_done)
        m_done(bCommit, text);
    // The window goes once the message that got here has been handled.
    HWND hWnd = GetSafeHwnd();
    // Captures the handle and not the object, which may be deleted before the timer fires; the
    // lookup then gives null.
    QTimer::singleShot(0, [hWnd] {
        if (CWnd* pWnd = CWnd::FromHandlePermanent(hWnd))
            pWnd->DestroyWindow();
    });
}

BOOL CCellEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        Finish(pMsg->wParam == VK_RETURN);
        return TRUE;
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CCellEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    Finish(true);
}

void CCellEdit::PostNcDestroy()
{
    // The object deletes itself with its window, so it must be created with new and not be deleted
    // elsewhere.
    delete this;
}

void CTypeBox::PostNcDestroy()
{
    delete this;
}

} // namespace mapwrightclassic
