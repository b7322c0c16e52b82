#pragma once
// LumoNotification: a list of handlers without arguments, raised on the main
// loop. Handlers are added and removed by token; a handler removed while the
// list is being raised (by an earlier handler) is not called.
#include "adkit/LumoEvent.h"

namespace cd {

using LumoNotification = LumoEvent<>;

}  // namespace cd
