#pragma once
// Kept as a named component that scenes may carry; it does nothing.
#include "engine/core/Object.h"

class TwinkleEff : public engine::Component {};
