// The texts of the message boxes a script answered, in one line.
#pragma once

#include <afx/msgboxscript.h>

#include <string>

namespace testsupport {

// The boxes' texts in the order they were shown, joined by "|".
inline std::string BoxTexts(const CMessageBoxScript& script)
{
    std::string text;
    for (const MessageBoxRequest& box : script.GetBoxes()) {
        if (!text.empty())
            text += "|";
        text += box.text.GetString();
    }
    return text;
}

} // namespace testsupport
