#include "tests/vcl/VclFixture.h"

// The test controls' class records, once for the whole test program.
VCL_IMPLEMENT_CLASS(TTestPanel)
VCL_IMPLEMENT_MESSAGES(TTestPanel)
VCL_IMPLEMENT_CLASS(TTestShape)
