/*
 * Defines the sheet interface's destructor out of line, with the default body.
 */
#include <flowwrightsheet/itmplpropsheet.h>

namespace flowwright {

ITmplPropSheet::~ITmplPropSheet() = default;

} // namespace flowwright
