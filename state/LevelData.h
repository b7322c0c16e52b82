#pragma once
// LevelData: checked access to the per-level arrays of a mode (play times,
// objective texts, start poses, level roots, actors), indexed by the chosen
// level. A level index outside an array is missing level data: one error line
// names the array and the index, and the game goes back to "MainMenu" at the
// start of the next frame instead of reading past the array.
#include <string>
#include <string_view>
#include <vector>

namespace cd {

class LevelData {
  public:
    // The element `level` of `entries`, or null after reporting it missing.
    template <class T>
    static const T* Entry(const std::vector<T>& entries, int level, std::string_view what) {
        if (level >= 0 && static_cast<size_t>(level) < entries.size())
            return &entries[static_cast<size_t>(level)];
        Missing(what, level);
        return nullptr;
    }
    // Writes the error line and asks for "MainMenu".
    static void Missing(std::string_view what, int level);
    // Same for data that is not indexed by level (a bay, a checkpoint).
    static void Missing(std::string_view what);
};

}  // namespace cd
