#pragma once
// LumoAllPluginsDonotDestroy: the persistent holder of the chosen
// configuration server domain, read by the ad, analytics and
// cross-promotion downloads. One instance: the first one that wakes, or the
// one instance() finds in the loaded scene; it survives scene loads.
#include "adkit/config/DomainName.h"
#include "platform/engine/Component.h"

namespace cd {

class LumoAllPluginsDonotDestroy : public Component {
  public:
    // The server domain of the configuration documents (scene data).
    DomainName _domianNameURL = DomainName::NONE;

    // The known instance; when none is known, the first holder in the loaded
    // scene, which is then kept and marked to survive scene loads. Null when
    // there is none.
    static LumoAllPluginsDonotDestroy* instance();
    // The chosen domain, NONE without a holder.
    static DomainName ChosenDomain();

    ~LumoAllPluginsDonotDestroy() override;
    void Awake() override;
    void Start() override;

    static inline LumoAllPluginsDonotDestroy* current = nullptr;
};

}  // namespace cd
