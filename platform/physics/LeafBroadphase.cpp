#include "platform/physics/PhysicsBullet.h"

#include <limits>

namespace cd {

namespace {

// A volume nothing meets (its least corner above everything, its greatest
// below).
btDbvtVolume Nowhere() {
    constexpr btScalar inf = std::numeric_limits<btScalar>::infinity();
    return btDbvtVolume::FromMM(btVector3(inf, inf, inf), btVector3(-inf, -inf, -inf));
}

bool SameVolume(const btDbvtVolume& a, const btDbvtVolume& b) {
    return a.Mins() == b.Mins() && a.Maxs() == b.Maxs();
}

}  // namespace

void LeafBroadphase::Log(int uid, const btDbvtVolume& volume) {
    Change& c = ring_[count_ % kChanges];
    c.uid = uid;
    c.volume = volume;
    ++count_;
}

void LeafBroadphase::Changed(const btBroadphaseProxy* proxy) {
    const auto* p = static_cast<const btDbvtProxy*>(proxy);
    Log(p->m_uniqueId, p->leaf ? p->leaf->volume : Nowhere());
}

btBroadphaseProxy* LeafBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                               int shapeType, void* userPtr,
                                               int collisionFilterGroup, int collisionFilterMask,
                                               btDispatcher* dispatcher) {
    btBroadphaseProxy* p =
        btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                      collisionFilterMask, dispatcher);
    if (p) Changed(p);
    return p;
}

void LeafBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    Log(proxy->m_uniqueId, Nowhere());
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void LeafBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                             const btVector3& aabbMax, btDispatcher* dispatcher) {
    const auto* p = static_cast<const btDbvtProxy*>(proxy);
    const btDbvtVolume before = p->leaf ? p->leaf->volume : Nowhere();
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    // Bounds inside the leaf leave it as it was.
    if (!p->leaf || !SameVolume(before, p->leaf->volume)) Changed(proxy);
}

void LeafBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // The proxies of the stage the broadphase turns to next are the ones it
    // moves: not updated for a whole round.
    std::vector<const btDbvtProxy*> moving;
    for (const btDbvtProxy* p = m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]; p; p = p->links[1])
        moving.push_back(p);
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    for (const btDbvtProxy* p : moving)
        Changed(p);
}

void LeafBroadphase::resetPool(btDispatcher* dispatcher) {
    btDbvtBroadphase::resetPool(dispatcher);
    // Every leaf may have gone: no reader may trust what it kept.
    count_ += kChanges + 1;
}

}  // namespace cd
