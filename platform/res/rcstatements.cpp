/*
 * Gives a parser its keyword handlers and predefined style names in one call; the LANGUAGE handler
 * reads its arguments and ignores the keyword token.
 */
#include "rcstatements.h"

#include "rcparser.h"

namespace rc {

void RegisterStandardStatements(RcParser& parser)
{
    RegisterLanguageStatement(parser);
    RegisterStringTable(parser);
    RegisterDialog(parser);
    RegisterMenu(parser);
    DefineWindowStyles(parser);
}

void RegisterLanguageStatement(RcParser& parser)
{
    parser.RegisterStatement("LANGUAGE", [](RcParser& p, const Token&) { p.ParseLanguageArguments(); });
}

} // namespace rc
