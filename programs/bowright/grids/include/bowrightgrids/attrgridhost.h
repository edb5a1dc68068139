// CAttrGridHost: what the attribute and verb grids need of the editor they
// sit in: the definition shown, the document's map of opened definitions,
// the modified mark and title, the window that is registered with the data
// manager, and the editor-wide services (other editors, the pending-change
// paths, the new-definition dialog). The attribute view gives each grid one
// of these for its document; tests give a small one of their own.
#pragma once

#include <bowrightgrids/bowrightgrids_export.h>

#include <afx/cmapstringtoob.h>
#include <afx/cstring.h>
#include <win/wintypes.h>

namespace srvlink2 {
class CPointerArray;
class CRZBusObjDef;
} // namespace srvlink2

namespace bowright {

class BOWRIGHTGRIDS_EXPORT CAttrGridHost {
public:
    CAttrGridHost() = default;
    CAttrGridHost(const CAttrGridHost&) = delete;
    CAttrGridHost& operator=(const CAttrGridHost&) = delete;
    virtual ~CAttrGridHost() = default;

    // The definition the editor shows (owned by the project's data manager).
    virtual srvlink2::CRZBusObjDef* GetDefinition() = 0;
    // Name to definition of every definition opened in the editor: its own
    // and the contained ones expanded in its grid.
    virtual CMapStringToOb& OpenedDefinitions() = 0;
    // Sets the document's modified flag (which rebuilds the title).
    virtual void SetModifiedFlag(BOOL bModified) = 0;
    // Rebuilds the window title from the definition.
    virtual void RefreshTitle() {}
    // The window registered with the data manager for the definitions the
    // grid shows (the attribute view's); null registers nothing.
    virtual HWND GetViewWindow() { return nullptr; }

    // Another editor that shows def as its own stops closing def's
    // attributes when it closes.
    virtual void OnDefinitionTakenOver(srvlink2::CRZBusObjDef* /*def*/) {}
    // Opens def in its own editor window, or activates that window.
    virtual void OpenDefinition(srvlink2::CRZBusObjDef* /*def*/) {}
    // A new definition name to make as a contained type: false when the
    // person cancelled. The second text is its application information.
    virtual bool AskNewDefinitionName(CString& /*name*/, CString& /*appInfo*/) { return false; }
    // Every editor learns a definition name that is new in the project.
    virtual void NotifyNameAdded(const CString& /*name*/) {}
    // Whether a live server session exists (never in project mode).
    virtual bool HasServerSession() { return false; }

    // Pending-change paths: a definition changed through this editor, with
    // the chain of definitions from it up to the editor's own.
    virtual void RegisterPendingPath(srvlink2::CRZBusObjDef* /*key*/, srvlink2::CPointerArray& /*path*/) {}
    virtual void ReroutePendingPaths(srvlink2::CRZBusObjDef* /*def*/, srvlink2::CPointerArray& /*path*/) {}
    virtual void UpdatePendingPathsOnOpen(srvlink2::CRZBusObjDef* /*def*/) {}
};

} // namespace bowright
