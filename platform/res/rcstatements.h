// The statement kinds of resource scripts. Each kind registers its keyword
// handlers with a parser; a new kind adds a Register function here and a
// call in RegisterStandardStatements.
#pragma once

namespace rc {

class RcParser;

// Registers every statement kind below; the parser's constructor calls it.
void RegisterStandardStatements(RcParser& parser);

// LANGUAGE lang, sublang at the top level (accepted, not recorded).
void RegisterLanguageStatement(RcParser& parser);
// STRINGTABLE [options] BEGIN id [,] "text" ... END
void RegisterStringTable(RcParser& parser);
// id DIALOG[EX] x, y, cx, cy [options] BEGIN controls END
void RegisterDialog(RcParser& parser);
// id MENU, id ACCELERATORS, id BITMAP/ICON/CURSOR/RCDATA "file", id TOOLBAR cx, cy BEGIN ... END
void RegisterMenu(RcParser& parser);
// The window, control and dialog style names (afx/winstyles.h), predefined in every script.
void DefineWindowStyles(RcParser& parser);

} // namespace rc
