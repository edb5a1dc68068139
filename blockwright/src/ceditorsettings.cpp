#include <blockwright/blockwright.h>
#include <blockwright/ceditorsettings.h>

#include "../res/blockwrightres.h"

#include <cstdlib>

namespace blockwright {

CEditorSettings CEditorSettings::Defaults()
{
    CEditorSettings settings;
    settings.textLabelFont = {LoadResString(IDS_FONT_TEXTLABEL_FAMILY), LoadResInt(IDS_FONT_TEXTLABEL_SIZE)};
    settings.funcLabelFont = {LoadResString(IDS_FONT_FUNCLABEL_FAMILY), LoadResInt(IDS_FONT_FUNCLABEL_SIZE)};
    settings.paramLabelFont = {LoadResString(IDS_FONT_PARAMLABEL_FAMILY), LoadResInt(IDS_FONT_PARAMLABEL_SIZE)};
    settings.javaCodeFont = {LoadResString(IDS_FONT_JAVACODE_FACE), LoadResInt(IDS_FONT_JAVACODE_HEIGHT)};
    settings.ctrlEditFont = {LoadResString(IDS_FONT_CTRLEDIT_FACE), LoadResInt(IDS_FONT_CTRLEDIT_HEIGHT)};
    return settings;
}

int ParseTabSize(const CString& strText)
{
    // Leading blanks, a sign and digits, as a signed whole number; no digits
    // give 0.
    return std::atoi(strText.GetString());
}

} // namespace blockwright
