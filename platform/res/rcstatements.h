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

} // namespace rc
