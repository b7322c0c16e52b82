#pragma once
// PackagedResources: text resources shipped with the game, looked up by name
// in the assets folder ("AdsData" -> <assets>/AdsData.json). The folder
// defaults to the one recorded at build time and can be changed (--assets).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cd {

class PackagedResources {
  public:
    // The folder resources are read from.
    static const std::filesystem::path& AssetsDir();
    static void SetAssetsDir(std::filesystem::path dir);
    // The text of resource `name`, or nothing when there is none. A name is
    // letters, digits, '_' and '-' only; any other name finds nothing.
    static std::optional<std::string> LoadText(std::string_view name);
    // True when `name` may name a resource.
    static bool IsValidName(std::string_view name);
};

}  // namespace cd
