#pragma once
// A coloured number that rises 36 units over two seconds, fading out in the second one,
// and then removes itself.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

class UpEle : public engine::Component {
  public:
    engine::GameObject* container = nullptr;
    engine::Label* numberLabel = nullptr;

    void Initialize_CoinCost(const std::string& numString, engine::Vec2 localPosition);
    void OnComplete();
};
