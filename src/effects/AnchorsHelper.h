#pragma once
// Makes its rect fill its anchor area (its parent's rect when it has no anchor yet), once,
// when first started.
#include "engine/core/Object.h"

class AnchorsHelper : public engine::Component {
  public:
    void Start() override;
};
