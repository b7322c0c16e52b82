#pragma once
// The single-instance idiom of managers and controllers: a class keeps a
// static pointer to its live instance (and, where lower folders reach it
// through an interface, that interface's pointer too), set when an object
// registers and cleared when that object goes. Two rules are in use:
//  - newest wins (ClaimInstance): each new instance takes the pointers over;
//    an older one stays alive, unregistered;
//  - first wins (ClaimFirstInstance): while one is live, a newcomer destroys
//    its own object (at the end of the frame) and stays unregistered.
// A class claims where its rules say it registers (Awake for most, Start
// for the sound controller) and releases in its destructor or OnDestroy;
// Release clears only pointers that still name the releasing object, so an
// instance that took over stays registered.
#include "platform/engine/Component.h"
#include "platform/engine/World.h"

namespace cd {

// Newest wins: every slot now names `self`.
template <class Self, class... Slot>
void ClaimInstance(Self* self, Slot*&... slots) {
    ((slots = self), ...);
}

// First wins: `self` takes the slots when the first one is empty (or already
// names it) and true is returned; otherwise `self`'s object is destroyed and
// false is returned.
template <class Self, class First, class... Slot>
bool ClaimFirstInstance(Self* self, First*& first, Slot*&... slots) {
    if (first && first != self) {
        Destroy(self->gameObject());
        return false;
    }
    first = self;
    ((slots = self), ...);
    return true;
}

// Ends `self`'s registration in every slot that still names it.
template <class Self, class... Slot>
void ReleaseInstance(const Self* self, Slot*&... slots) {
    ((slots == self ? slots = nullptr : slots), ...);
}

}  // namespace cd
