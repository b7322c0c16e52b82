/*
 * Runs AdNetworks::Poll at the start of each frame.
 */
#include "adkit/AdNetworkSystem.h"

#include "adkit/AdNetworks.h"

namespace cd {

void AdNetworkSystem::FrameBegin() {
    AdNetworks::Poll();
}

}  // namespace cd
