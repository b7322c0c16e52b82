#pragma once
// Object: base of scene objects and components. Each carries a life token so
// that a Ref<T> held elsewhere reads as null once the object is gone, instead
// of dangling (objects are freed at the end of the frame they are destroyed in,
// or when their scene is unloaded).
#include <memory>

namespace cd {

class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    const std::shared_ptr<const bool>& LifeToken() const { return life_; }

  private:
    std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

// A non-owning reference that detects a freed target.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U>
    Ref(const Ref<U>& o) {
        reset(o.get());
    }

    void reset(T* p = nullptr) {
        ptr_ = p;
        if (p)
            life_ = static_cast<const Object*>(p)->LifeToken();
        else
            life_.reset();
    }
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<const bool> life_;
};

}  // namespace cd
