/*
 * Polls HTTP only while requests are active, and the ad networks every frame.
 */
#include "app/ServiceSystem.h"

#include "adkit/AdNetworks.h"
#include "platform/net/HttpClient.h"

namespace cd {

void ServiceSystem::FrameBegin() {
    if (HttpClient::ActiveCount() > 0) HttpClient::Poll();
    AdNetworks::Poll();
}

}  // namespace cd
