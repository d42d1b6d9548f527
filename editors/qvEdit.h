#pragma once
// The editor family's errors: every editor reports its own failures as an EqvEditError, and a
// value that fails validation as an EqvEditValidationError.

#include "platform/rtl/System.h"

VELMORA_EXCEPTION(EqvEditError, Exception)
VELMORA_EXCEPTION(EqvEditValidationError, EqvEditError)
