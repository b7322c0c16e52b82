#pragma once
// LumoQuery: the cache-defeating query the toolkit appends to document URLs,
// "?random=" + a pseudo-random real number from 0 to 100.
#include <string>

namespace cd {

class LumoQuery {
  public:
    static std::string RandomSuffix();
};

}  // namespace cd
