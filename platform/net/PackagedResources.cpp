/*
 * Maps a resource name to a .json file in one process-wide folder and reads it whole. LoadText()
 * checks the name before building a path from it, then the file's type and size before opening it;
 * a failed check yields nothing. A changed folder affects later loads only.
 */
#include "platform/net/PackagedResources.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace cd {
namespace {

// Built on first call, so it is ready even for callers that run during static initialisation.
std::filesystem::path& Dir() {
    static std::filesystem::path dir = CITYDRIVE_ASSETS_DIR;
    return dir;
}

// Packaged configuration copies are small; anything larger is not ours.
constexpr std::uintmax_t kMaxResourceBytes = 16u * 1024u * 1024u;

}  // namespace

const std::filesystem::path& PackagedResources::AssetsDir() {
    return Dir();
}
void PackagedResources::SetAssetsDir(std::filesystem::path dir) {
    Dir() = std::move(dir);
}

bool PackagedResources::IsValidName(std::string_view name) {
    if (name.empty()) return false;
    // Dots and slashes are refused, so a name cannot spell a path out of the folder: "../x" fails
    // at its first character.
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::string> PackagedResources::LoadText(std::string_view name) {
    if (!IsValidName(name)) return std::nullopt;
    const std::filesystem::path file = Dir() / (std::string(name) + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxResourceBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace cd
