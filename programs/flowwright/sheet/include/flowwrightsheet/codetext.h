// The Java text the template's imports and variables tables stand for: an
// import line, a variable's declaration and its first initialisation step,
// and the initialisation block of a whole table. A comment that is not blank
// becomes a "//" line; a blank one is kept as it is.
#pragma once

#include <flowwrightsheet/flowwrightsheet_export.h>

#include <flowwrightmodel/guirecords.h>

#include <afx/cstring.h>

namespace flowwright {

// The comment line, then "import <name>;" (a leading "import " of the name
// dropped), each when not empty, joined by CR LF.
FLOWWRIGHTSHEET_EXPORT CString FormatImport(const CTabularImport& import);
// The comment line, then "<modifiers> <Java type> <name> = <value>;" when
// name and Java type are set. bLiteralValues: the value itself; otherwise a
// variable initialised in two steps gets its first-step value ("null").
FLOWWRIGHTSHEET_EXPORT CString FormatDeclaration(const CTabularVariable& variable, bool bLiteralValues);
// "<name> = <value>;" for a variable initialised in two steps; else empty.
FLOWWRIGHTSHEET_EXPORT CString FormatFirstStep(const CTabularVariable& variable);
// The variables' first steps, each trimmed, joined by CR LF.
FLOWWRIGHTSHEET_EXPORT CString BuildInitialization(const CTabularVariableArray& variables);
// Adds a generated line to a collected text: CR LF first whenever the text
// is not empty, even before an empty line.
FLOWWRIGHTSHEET_EXPORT void AppendCodeLine(CString& strCollected, const CString& strLine);

} // namespace flowwright
