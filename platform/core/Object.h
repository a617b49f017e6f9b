#pragma once
// The base of everything the engine owns (game objects, components) and the
// weak handle Ref<T> that game code keeps instead of a pointer.
//
//   Ref<Button> m_ok = okObject->GetComponent<Button>();
//   ...frames later...
//   if (auto* ok = m_ok.Get()) ok->SetInteractable(true);   // null once destroyed
//
// The engine owns objects; Destroy is deferred to the end of the frame and
// only then do handles read null and the memory go. A Ref is cheap to copy
// (a pointer and a shared flag) and never dangles. Ref<T> converts to
// Ref<Base>; As<U>() casts down and is null when the type does not match.

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace Platform {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the run; never reused.
    int GetInstanceId() const { return m_instanceId; }
    // False once the engine has destroyed the object (handles read null).
    bool IsAlive() const { return m_life->alive; }
    const std::shared_ptr<const LifeToken>& GetLifeToken() const { return m_lifeView; }

protected:
    void MarkDead() { m_life->alive = false; }

private:
    std::shared_ptr<LifeToken> m_life;
    std::shared_ptr<const LifeToken> m_lifeView;
    int m_instanceId;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Any object with GetLifeToken() (Object and Transform).
    explicit Ref(T& object) : m_ptr(&object), m_life(object.GetLifeToken()) {}
    explicit Ref(T* object) {
        if (object) {
            m_ptr = object;
            m_life = object->GetLifeToken();
        }
    }
    Ref(T* ptr, std::shared_ptr<const LifeToken> life) : m_ptr(ptr), m_life(std::move(life)) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : m_ptr(other.Get()), m_life(other.m_life) {
        if (!m_ptr)
            m_life.reset();
    }

    T* Get() const { return (m_life && m_life->alive) ? m_ptr : nullptr; }
    T* operator->() const {
        T* ptr = Get();
        assert(ptr && "Ref used after its object was destroyed");
        return ptr;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    void Reset() {
        m_ptr = nullptr;
        m_life.reset();
    }

    template <class U>
    Ref<U> As() const {
        if (U* cast = dynamic_cast<U*>(Get()))
            return Ref<U>(cast, m_life);
        return {};
    }

    // Handles of the same live object are equal; every dead handle equals null.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <class U>
    friend class Ref;
    T* m_ptr = nullptr;
    std::shared_ptr<const LifeToken> m_life;
};

}  // namespace Platform
