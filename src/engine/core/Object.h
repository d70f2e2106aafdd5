#pragma once
// Scene objects and components.
//
// A GameObject owns its children and its components; everyone else holds plain pointers
// for the length of a call, or an ObjRef when the pointer may outlive the object.
// Destroy() is deferred to the end of the frame: until then the object still exists, but
// it takes no Update, sequence, tween or touch.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Component;
class Engine;

// Liveness token shared by an object or component and the weak handles to it.
struct Alive {};

// Non-owning handle that reads as null once its target has been deleted.
template <class T>
class ObjRef {
  public:
    ObjRef() = default;
    ObjRef(std::nullptr_t) {}
    ObjRef(T* p) { Reset(p); }
    void Reset(T* p) {
        ptr_ = p;
        token_ = p ? p->AliveToken() : std::weak_ptr<Alive>{};
    }
    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<Alive> token_;
};

class GameObject {
  public:
    // Creates an object under `parent`, or as a scene root when parent is null. The
    // returned pointer is owned by the parent (or the scene).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Deferred: the object and its children go at the end of the frame.
    static void Destroy(GameObject* obj);
    static void Destroy(Component* component);

    struct PassKey {
        explicit PassKey() = default;
    };
    GameObject(PassKey, std::string n);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Vec3 localPosition;
    Vec3 localEulerAngles;  // degrees; only z turns a 2-D widget
    Vec3 localScale = Vec3::One();

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool IsPendingDestroy() const;
    // Active in the hierarchy and not being destroyed, in one walk up.
    bool activeAndAlive() const;

    GameObject* parent() const { return parent_; }
    // Moves the object (with its children) under newParent, or to the scene roots.
    void SetParent(GameObject* newParent);
    std::size_t childCount() const { return children_.size(); }
    GameObject* GetChild(std::size_t index) const;
    // A child path of names joined by "/" (inactive children included); null when missing.
    GameObject* Find(std::string_view path) const;
    // The path of names from the topmost ancestor, joined by "/".
    std::string Path() const;
    bool IsChildOf(const GameObject* ancestor) const;

    // World (design-space) transform, built from the local transforms of every ancestor.
    Affine LocalToWorld() const;
    Vec3 WorldPosition() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // This object first, then its descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_) {
            if (!includeInactive && !ch->activeSelf()) continue;
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_)
            ch->GetComponentsInChildren(out);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    std::weak_ptr<Alive> AliveToken() const { return alive_; }
    std::uint64_t id() const { return id_; }

  private:
    friend class Engine;
    friend class Scene;
    void Attach(std::unique_ptr<Component> c);
    void MarkPendingDestroy();
    void RemoveComponent(Component* c);
    std::unique_ptr<GameObject> DetachChild(GameObject* child);

    bool active_ = true;
    bool pendingDestroy_ = false;
    // activeAndAlive() as of the engine's hierarchy version aliveVersion_: updating every
    // component walks the tree each frame, and the tree seldom changes between frames.
    mutable bool aliveCached_ = false;
    mutable std::uint64_t aliveVersion_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
    std::uint64_t id_ = 0;
};

class Sequence;

class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Enabled, its object active in the hierarchy and not being destroyed.
    bool isActiveAndEnabled() const;

    // Lifecycle. Awake runs when the component is added; Start before its first Update
    // while active; Update every frame while active and enabled; OnDestroy when deleted.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    // Unscaled seconds from now until Update next does something by itself, that no input,
    // tween or sequence brings about (a countdown running out, a clock reaching its next
    // second); 0 while it changes something every frame; kNever when it waits for nothing.
    // A still window sleeps until the soonest of these, so every Update that acts as time
    // passes says when (tests/engine/IdleDueTest.cpp looks for the pairs).
    virtual double SecondsUntilUpdateDue() const { return kNever; }
    static constexpr double kNever = 1e30;
    virtual void OnDestroy() {}
    // Application notices, delivered to every component of active objects.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // The system is short of memory and may end the app without another notice.
    virtual void OnApplicationLowMemory() {}

    // Touch messages from the UI camera, sent to every component of the touched object in
    // the order the components were added (disabled ones too: each decides for itself).
    virtual void OnPress(bool /*isDown*/) {}
    virtual void OnClick() {}
    virtual void OnDoubleClick() {}
    virtual void OnDragStart() {}
    virtual void OnDrag(Vec2 /*deltaPixels*/) {}
    virtual void OnDragEnd() {}
    // Sent to the pressed object when a dragging touch leaves its collider.
    virtual void OnDragOut(GameObject* /*dragged*/) {}

    // What the drawing walk looks for on every object, without a cast each: the component
    // as a widget or as a panel, or null.
    virtual class Widget* AsWidget() { return nullptr; }
    virtual const class Panel* AsPanel() const { return nullptr; }

    // Runs `seq` as a timed sequence owned by this component; it ends with the component.
    void StartSequence(Sequence seq);
    void StopAllSequences();

    std::weak_ptr<Alive> AliveToken() const { return alive_; }
    std::uint64_t order() const { return order_; }
    bool started() const { return started_; }

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    std::uint64_t order_ = 0;
    std::size_t registryIndex_ = static_cast<std::size_t>(-1);
    std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
};

}  // namespace engine
