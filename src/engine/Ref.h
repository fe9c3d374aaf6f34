#pragma once
// Non-owning references to scene objects and components.
//
// The scene owns objects and objects own components; everything else holds a
// Ref. A Ref reads as empty (get() returns nullptr) once its target has been
// destroyed, so it can never dangle.

#include <memory>
#include <type_traits>

namespace ts {

// Base of everything a Ref may point at: carries the token whose expiry marks the end of life.
class Lifetime {
public:
    Lifetime() = default;
    // A copy is a new thing with a life of its own.
    Lifetime(const Lifetime&) : token_(std::make_shared<const bool>(true)) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    virtual ~Lifetime() = default;

    std::weak_ptr<const bool> lifeToken() const { return token_; }

protected:
    // Ends the life: every Ref to this reads empty from now on.
    void endLife() { token_.reset(); }

private:
    std::shared_ptr<const bool> token_ = std::make_shared<const bool>(true);
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target)
            life_ = static_cast<const Lifetime*>(target)->lifeToken();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : ptr_(other.get()) {
        if (ptr_)
            life_ = static_cast<const Lifetime*>(ptr_)->lifeToken();
    }

    // The target, or nullptr when it was never set or has been destroyed.
    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const bool> life_;
};

} // namespace ts
