// Resource ids of the diagram kit's tests.
#pragma once

#define IDR_SYMBOL_BOX 101
#define IDR_SYMBOL_BAD 102
