#pragma once
// AudioClip: a reference to one of the game's clips by name, as a scene file
// sets it ("bgMainMenu": "MenuMusic"). An empty name is "no clip", which
// plays nothing. Scene files are checked against the clip table: an unknown
// name refuses the file with a line naming the clips there are.
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Reflection.h"

namespace cd {

struct AudioClip {
    std::string name;

    bool empty() const { return name.empty(); }
    // Id in the AudioSystem's table; kNoClip when empty or unknown.
    ClipId id() const { return name.empty() ? kNoClip : AudioSystem::FindClip(name); }
    // Length in seconds (0 when there is no such clip).
    double length() const;
    bool operator==(const AudioClip&) const = default;
};

namespace reflect {
template <>
struct Codec<AudioClip> {
    static std::string Name() { return "audio clip"; }
    static bool Load(const Json& j, AudioClip& out, LoadContext& ctx, std::string& err);
    static ScriptValue Get(const AudioClip& c) { return c.name; }
    static bool Set(AudioClip& out, const ScriptValue& v, std::string& err);
};
}  // namespace reflect

}  // namespace cd
