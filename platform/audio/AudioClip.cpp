#include "platform/audio/AudioClip.h"

#include "platform/audio/GameClips.h"

namespace cd {
namespace {

// A clip name is good when it is empty, in the clip table, or one of the
// game's clips (which the table may not hold yet while types are checked).
bool Known(const std::string& name) {
    if (name.empty() || AudioSystem::FindClip(name) != kNoClip) return true;
    for (const auto& n : GameClips::Names())
        if (n == name) return true;
    return false;
}

std::string KnownList() {
    std::string s;
    for (const auto& n : GameClips::Names())
        s += (s.empty() ? "" : ", ") + n;
    return s;
}

}  // namespace

double AudioClip::length() const {
    const PcmClip* c = AudioSystem::Clip(id());
    return c ? c->Length() : 0.0;
}

namespace reflect {

bool Codec<AudioClip>::Load(const Json& j, AudioClip& out, LoadContext&, std::string& err) {
    if (j.is_null()) return out.name.clear(), true;
    if (!j.is_string()) return err = "expected a clip name, got " + JsonTypeName(j), false;
    std::string name = j.get<std::string>();
    if (!Known(name))
        return err = "unknown audio clip '" + name + "' (clips: " + KnownList() + ")", false;
    out.name = std::move(name);
    return true;
}

bool Codec<AudioClip>::Set(AudioClip& out, const ScriptValue& v, std::string& err) {
    if (v.IsNone()) return out.name.clear(), true;
    if (!v.IsText()) return err = "expected a clip name, got " + v.ToString(), false;
    if (!Known(*v.AsText())) return err = "unknown audio clip '" + *v.AsText() + "'", false;
    out.name = *v.AsText();
    return true;
}

}  // namespace reflect
}  // namespace cd
