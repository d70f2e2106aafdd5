/*
 * Builds a number label and starts two tweens, one moving the object up and one fading the label.
 * The end of the move calls OnComplete, which removes the object.
 */
#include "effects/UpEle.h"

#include "engine/tween/Tween.h"
#include "shell/Extension.h"

using engine::GameObject;
using engine::Pivot;

void UpEle::Initialize_CoinCost(const std::string& numString, engine::Vec2 localPosition) {
    numberLabel = Extension::AddTTLabel(gameObject(), "numberLabel", Res::Arial(), 30, {0, 0}, 100,
                                        Extension::Overflow::ResizeFreely,
                                        Extension::Alignment::Automatic, Pivot::Center);
    GameObject* go = gameObject();
    if (numberLabel) {
        numberLabel->depth = 120;
        numberLabel->SetText(numString);
        numberLabel->color = {1, 0.627451f, 0.141176f, 1};
        numberLabel->SetBold(false);
        numberLabel->SetFontSize(50);
        numberLabel->effect = engine::Label::Effect::Shadow;
    }
    // Must come before the move, whose target is based on this height: a start at 100 ends at 136.
    go->localPosition = {localPosition.x, localPosition.y, go->localPosition.z};
    // One second of waiting plus one of fading ends together with the two-second move.
    if (numberLabel) engine::Tweens::Alpha(numberLabel, 0, 1).SetDelay(1);
    // The callback does nothing if the component is gone by then.
    engine::ObjRef<UpEle> self(this);
    engine::Tweens::MoveLocalY(go, go->localPosition.y + 36, 2).OnComplete([self] {
        if (auto* u = self.Get()) u->OnComplete();
    });
}

void UpEle::OnComplete() {
    gameObject()->SetActive(false);
    GameObject::Destroy(gameObject());
}
