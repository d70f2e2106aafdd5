/*
 * Runs a button through press, drag-out and release. Press changes the look and clears the cancel
 * flag; dragging out restores the look and sets the flag, which makes the following release do
 * nothing. A component that is not enabled ignores all three.
 */
#include "shell/ButtonEle.h"

#include "data/CommonSetting.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"

void ButtonEle::SetSprite(Sprite s) {
    _sprite = s;
    if (_backSprite) _backSprite->sprite = s;
}

void ButtonEle::Initialize(int depth, engine::Vec2 position, Sprite sprite, Sprite pressSprite,
                           const std::string& pressSound, bool autoEffect,
                           engine::Color pressColor) {
    gameObject()->localPosition = {position.x, position.y, 0};
    _autoEffect = autoEffect;
    // Clear stands for no tint and is stored as white, the colour Rest returns to.
    _pressColor = pressColor == engine::Color::Clear() ? engine::Color::White() : pressColor;
    _sprite = sprite;
    _pressSprite = pressSprite;
    _backSprite = Extension::AddUISprite(gameObject(), "_buttonGo", sprite, depth, {0, 0});
    if (_backSprite) {
        _buttonGo = _backSprite->gameObject();
        Extension::AddPressDragOutReleaseHandlers(_backSprite, this);
    }
    _pressSound = pressSound.empty() ? "button_click" : pressSound;
}

void ButtonEle::HandlePress() {
    if (!enabled()) return;
    if (_pressSprite && _backSprite) _backSprite->sprite = _pressSprite;
    if (_autoEffect && _buttonGo) _buttonGo->localScale = {0.86f, 0.86f, 0.86f};
    if (_backSprite && _backSprite->color != _pressColor) _backSprite->color = _pressColor;
    if (CommonSetting::Instance().IsSound && IsPlaySound)
        if (GameRoot* root = GameRoot::Instance()) root->PlayOneShot(_pressSound);
    // Cleared on each press, or one drag-out would block every later release.
    OnReleaseCancel = false;
    // Comes last, so a sprite set by the action replaces the pressed one.
    if (OnPress) OnPress(gameObject());
}

// Undoes what HandlePress changed on the widget, for a release and a drag-out alike.
void ButtonEle::Rest() {
    if (_sprite && _backSprite) _backSprite->sprite = _sprite;
    if (_autoEffect && _buttonGo) _buttonGo->localScale = {1, 1, 1};
    if (_pressColor != engine::Color::White() && _backSprite)
        _backSprite->color = engine::Color::White();
}

void ButtonEle::HandleDragOut() {
    if (!enabled()) return;
    Rest();
    OnReleaseCancel = true;
    if (OnDragOut) OnDragOut();
}

void ButtonEle::HandleRelease() {
    if (!enabled() || OnReleaseCancel) return;
    // The look is restored before the action runs, so a picture the action sets stays, and no
    // member is used after the action returns.
    Rest();
    if (OnRelease) OnRelease(gameObject());
}
