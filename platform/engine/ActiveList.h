#pragma once
// ActiveList<T>: the enabled components of type T on active objects, for a
// system that visits them every frame without searching the scene tree. The
// component holds one as a member, joins in OnEnable and leaves in OnDisable
// (both may be called again; leaving is also done when the member goes):
//
//   class Light : public Component {
//       void OnEnable() override { listed_.Join(this); }
//       void OnDisable() override { listed_.Leave(); }
//       static const std::vector<Light*>& Active() { return ActiveList<Light>::All(); }
//       ActiveList<Light> listed_;
//   };
//
// The list keeps the order of joining and holds the components of every
// live World; Of and FirstOf give one world's in the scene's order, the
// order a search by type would find them in.
#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace cd {

template <class T>
class ActiveList {
  public:
    ActiveList() = default;
    ActiveList(const ActiveList&) = delete;
    ActiveList& operator=(const ActiveList&) = delete;
    ~ActiveList() { Leave(); }

    void Join(T* self) {
        if (self_) return;
        self_ = self;
        List().push_back(self);
    }
    void Leave() {
        if (!self_) return;
        auto& list = List();
        list.erase(std::find(list.begin(), list.end(), self_));
        self_ = nullptr;
    }
    bool listed() const { return self_ != nullptr; }

    static const std::vector<T*>& All() { return List(); }
    // The listed components of `world`, in the scene's depth-first order.
    static std::vector<T*> Of(const World& world) {
        std::vector<T*> out;
        for (T* c : List())
            if (c->gameObject()->world() == &world) out.push_back(c);
        if (out.size() > 1)
            std::stable_sort(out.begin(), out.end(),
                             [&](const T* a, const T* b) { return world.InTreeOrder(a, b); });
        return out;
    }
    // The first listed component of `world` in the scene's order, or null.
    static T* FirstOf(const World& world) {
        T* first = nullptr;
        for (T* c : List())
            if (c->gameObject()->world() == &world && (!first || world.InTreeOrder(c, first)))
                first = c;
        return first;
    }

  private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
    T* self_ = nullptr;
};

}  // namespace cd
