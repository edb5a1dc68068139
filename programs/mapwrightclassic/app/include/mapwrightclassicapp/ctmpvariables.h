// The temporary variables of a temporary slot, as the canvas edits them:
// added under a name of their own ("nTempVar", then "nTempVar1", ...) with
// the type String, renamed, typed (int, float or String only), given an
// action text, and removed with the data flows at them. The cell editors
// the canvas places over a variable's row: CCellEdit (a name or an action
// text; Return or leaving it commits, Escape leaves the variable as it was)
// and CTypeBox (a drop-down list of the three types, no typing).
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/ccombobox.h>
#include <afx/cedit.h>
#include <afx/cstring.h>

#include <functional>
#include <vector>

namespace mapwrightclassic {

class CNativeMapModel;
class CObjMapBODef;
class CObjMapBODefAttr;
class CObjTmpVar;

class MAPWRIGHTCLASSICAPP_EXPORT CTmpVariables {
public:
    static constexpr const char* kTypes[3] = {"int", "float", "String"};
    static constexpr const char* kNewType = "String";

    static bool IsVariableType(const CString& type);
    // A new variable at the end of the slot (a temporary slot only).
    static CObjTmpVar* Add(CObjMapBODef& tmp);
    // False, with nothing changed, for an empty name or a type not offered.
    static bool Rename(CObjMapBODefAttr& var, const CString& name);
    static bool SetType(CObjMapBODefAttr& var, const CString& type);
    // Removes the slot's variables among vars (others are ignored), each
    // with the data flows that start or end at it; the number removed.
    static int Remove(CNativeMapModel& map, CObjMapBODef& tmp, const std::vector<CObjMapBODefAttr*>& vars);
};

// Ends with done(true, text) on Return or when it loses the focus,
// done(false, ...) on Escape; then it goes (create it with new).
class MAPWRIGHTCLASSICAPP_EXPORT CCellEdit : public CEdit {
public:
    explicit CCellEdit(std::function<void(bool, const CString&)> done) : m_done(std::move(done)) {}
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Ends as Return would (the canvas ends an editor before another).
    void Commit() { Finish(true); }

protected:
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void Finish(bool bCommit);
    std::function<void(bool, const CString&)> m_done;
    bool m_bDone = false;
};

class MAPWRIGHTCLASSICAPP_EXPORT CTypeBox : public CComboBox {
public:
    CTypeBox() = default;

protected:
    void PostNcDestroy() override;
};

} // namespace mapwrightclassic
