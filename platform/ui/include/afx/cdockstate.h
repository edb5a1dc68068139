// CDockState: the layout of a frame's control bars (where each is docked, in
// which order, floating and where, shown or hidden), taken from a frame with
// CFrameWnd::GetDockState, given back with SetDockState, and kept in the
// application's registry section "<profile>-Layout".
#pragma once

#include <afx/afx.h>
#include <afx/cstring.h>
#include <platformui/platformui_export.h>

#include <vector>

class PLATFORMUI_EXPORT CDockState : public CObject {
public:
    CDockState();
    ~CDockState() override;

    // Reads the layout saved under the profile name; FALSE (and empty) when
    // there is none or it cannot be read.
    BOOL LoadState(LPCTSTR lpszProfileName);
    // Writes the layout under the profile name.
    BOOL SaveState(LPCTSTR lpszProfileName) const;
    void Clear() { m_data.clear(); }
    BOOL IsEmpty() const { return m_data.empty(); }

    // The layout's bytes (the layer's use).
    std::vector<unsigned char> m_data;
};

// The registry key (under HKEY_CURRENT_USER) of an application section:
// Software\<registry key>\<application>\<section>, as the profile calls use.
PLATFORMUI_EXPORT CString AfxProfileSectionPath(LPCTSTR lpszSection);
