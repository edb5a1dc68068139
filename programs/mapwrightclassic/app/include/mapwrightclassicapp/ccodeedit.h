// CCodeEdit: the Java code editor of Mapwrightclassic's code panes, on the
// suite's code editor (keywords blue, constants black and bold, comments
// green, numbers and string literals magenta, only the touched lines
// coloured again as the person types). Its tab stops are a number of
// blanks wide (the application's tab size); its text is read and set with
// "\n" line ends, the whole text coloured when it is set.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <suitecodeeditor/ccodeeditorbase.h>

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CCodeEdit : public suite::CCodeEditorBase {
    DECLARE_DYNAMIC(CCodeEdit)
public:
    CCodeEdit();
    ~CCodeEdit() override;

    // The text, coloured whole, the caret at its start, not modified.
    void SetCode(const CString& text);
    CString GetCode() const;
    // Tab stops every nBlanks blanks of the editor's font.
    void SetTabSize(int nBlanks);
    int GetTabSize() const { return m_nTabSize; }
    // The distance between two tab stops in pixels of the screen.
    int TabStopPixels() const;

private:
    int m_nTabSize = 4;
};

} // namespace mapwrightclassic
