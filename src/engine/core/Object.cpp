/*
 * Implements the tree of game objects and the life of the components on them. A parent owns its
 * children and an object owns its components through unique_ptr, while parentless objects are
 * handed to the Engine as roots; raw pointers given out elsewhere do not own. Activity, pending
 * destruction and tree moves bump the Engine's hierarchyVersion, which is what makes the results
 * cached by activeAndAlive stale. Code that changes any of these must bump it as well.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject::GameObject(PassKey, std::string n) : name(std::move(n)) {
    if (auto* e = Engine::Current()) id_ = e->NextObjectId();
}

GameObject::~GameObject() {
    // Children first, then our own components, so a component never outlives its object.
    children_.clear();
    // Popping from the back fixes the order: components attached last are destroyed first.
    while (!components_.empty())
        components_.pop_back();
}

// The returned pointer does not own the object; the parent or the Engine does. The layer is copied
// from the parent once, here, and SetParent does not update it.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Engine* engine = Engine::Current();
    assert(engine && "GameObject::Create needs a running Engine");
    auto obj = std::make_unique<GameObject>(PassKey{}, std::move(name));
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        raw->layer = parent->layer;
        parent->children_.push_back(std::move(obj));
    } else if (engine) {
        engine->RegisterRoot(std::move(obj));
    }
    return raw;
}

// Only queues the object with the Engine instead of deleting it on the spot; null is ignored.
void GameObject::Destroy(GameObject* obj) {
    if (!obj) return;
    if (auto* e = Engine::Current()) e->QueueDestroy(obj);
}

void GameObject::Destroy(Component* component) {
    if (!component) return;
    if (auto* e = Engine::Current()) e->QueueDestroy(component);
}

// Looks at the active flags alone; an object pending destruction can still count as active here,
// unlike in activeAndAlive.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

namespace {

void HierarchyChanged() {
    if (Engine* e = Engine::Current()) ++e->hierarchyVersion;
}

}  // namespace

void GameObject::SetActive(bool active) {
    // Returning early when nothing changes keeps every cached activeAndAlive result valid.
    if (active_ == active) return;
    active_ = active;
    HierarchyChanged();
}

// Cached per object and valid while its stored version equals the Engine's. The recursion fills
// the ancestors' caches too, so siblings asked next stop at their parent instead of climbing to
// the root. Without an Engine there is no version to compare, and the answer is computed each
// time.
bool GameObject::activeAndAlive() const {
    const Engine* e = Engine::Current();
    if (e && aliveVersion_ == e->hierarchyVersion) return aliveCached_;
    const bool alive = active_ && !pendingDestroy_ && (!parent_ || parent_->activeAndAlive());
    if (e) {
        aliveCached_ = alive;
        aliveVersion_ = e->hierarchyVersion;
    }
    return alive;
}

bool GameObject::IsPendingDestroy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->pendingDestroy_) return true;
    return false;
}

// Marks this object alone; descendants learn of it by walking or recursing up through their
// parents.
void GameObject::MarkPendingDestroy() {
    pendingDestroy_ = true;
    HierarchyChanged();
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

// Hands ownership to the caller, who must store the result or the child is destroyed with it.
// Returns null, changing nothing, when child is not a direct child.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    auto owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    HierarchyChanged();
    return owned;
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_) return;
    // IsChildOf starts at the parent and so does not count the object itself, which is why this is
    // tested separately. Either case would make a cycle, and the upward walks would never end.
    if (newParent == this || (newParent && newParent->IsChildOf(this))) {
        Log::Error("SetParent: " + name + " cannot be placed under its own descendant");
        return;
    }
    Engine* engine = Engine::Current();
    // Ownership is taken from the old holder before it is given to the new one, so the object
    // stays alive throughout the move.
    std::unique_ptr<GameObject> owned =
        parent_ ? parent_->DetachChild(this) : (engine ? engine->DetachRoot(this) : nullptr);
    if (!owned) return;
    if (newParent) {
        // DetachChild has cleared parent_, so the link must be set again along with the ownership.
        owned->parent_ = newParent;
        newParent->children_.push_back(std::move(owned));
    } else if (engine) {
        engine->RegisterRoot(std::move(owned));
    }
    HierarchyChanged();
}

GameObject* GameObject::GetChild(std::size_t index) const {
    if (index >= children_.size()) {
        Log::Error("GetChild: " + name + " has no child " + std::to_string(index));
        return nullptr;
    }
    return children_[index].get();
}

// Walks down one name per step, taking the first direct child that matches: "a/b" finds child a,
// then its child b. The search does not go deeper on its own or back up to try a second child
// named a. A missing part or an empty path gives null.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& ch : cur->children_)
            if (ch->name == part) {
                next = ch.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // If cur never left this object, the path was empty, and the object is not returned as its own
    // match.
    return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const GameObject* o = parent_; o; o = o->parent_)
        p = o->name + "/" + p;
    return p;
}

// The local transform applies first, then each ancestor's up to the root. Nothing is cached, so
// each call costs one step per level.
Affine GameObject::LocalToWorld() const {
    const Affine local = Affine::FromTRS(localPosition, localEulerAngles.z, localScale);
    return parent_ ? parent_->LocalToWorld() * local : local;
}

// Only x and y pass through the ancestors' transforms; z is the object's own local value.
Vec3 GameObject::WorldPosition() const {
    const Vec2 p = LocalToWorld().Apply({0, 0});
    return {p.x, p.y, localPosition.z};
}

// The order matters: the owner link, ownership and registration are in place before Awake runs, so
// Awake can already use its object. The raw pointer is taken first because c is empty after the
// move.
void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (auto* e = Engine::Current()) e->RegisterComponent(raw);
    raw->Awake();
}

// Erasing the unique_ptr destroys the component at once, which runs its destructor and unregisters
// it. A component not held here is ignored.
void GameObject::RemoveComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [c](const auto& p) { return p.get() == c; });
    if (it != components_.end()) components_.erase(it);
}

// The Engine refers to components by raw pointer, so sequences and registration have to go before
// the memory does.
Component::~Component() {
    if (auto* e = Engine::Current()) {
        e->StopSequences(this);
        e->UnregisterComponent(this);
    }
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    HierarchyChanged();
}

// gameObject_ is checked because it is set only in Attach.
bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeAndAlive();
}

// The component is passed as the sequence's owner, which is how StopAllSequences and the
// destructor can later stop it.
void Component::StartSequence(Sequence seq) {
    if (auto* e = Engine::Current()) e->StartSequence(this, std::move(seq));
}

void Component::StopAllSequences() {
    if (auto* e = Engine::Current()) e->StopSequences(this);
}

}  // namespace engine
