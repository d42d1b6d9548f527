#pragma once
// What the common controls' sources share and nobody else needs.

#include "platform/classes/Classes.h"

namespace comctrls_internal {

// Whether a component is being read from a description: checks that compare one property with
// another wait until every property is in.
inline bool Loading(const TComponent* c) { return c->GetComponentState().Contains(csLoading); }

}  // namespace comctrls_internal
