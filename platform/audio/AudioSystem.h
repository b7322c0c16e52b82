#pragma once
// AudioSystem: the process-wide sound device, the clip table and the global
// audio pause flag. Main thread only.
//
// Lifetime: a silent back end is in place from the start, so every call works
// before (and without) a sound device. UseBackend swaps the device; clips
// already added are loaded into the new one under the same ids, and the
// generation number grows so players drop source ids of the old device.
//
// The game's own clips (GameClips) are made when first needed: a device that
// plays them gets them synthesised as they are loaded into it (and then keeps
// its own copy, so the table lets go of the samples), Clip() synthesises one
// asked for, and the silent device of a headless run never needs them. A
// device that takes baked clips (the desktop one) gets them at once while a
// worker thread synthesises them, music first; a Play that comes before the
// worker makes that clip itself. So opening the device costs no synthesis.
#include <memory>
#include <string_view>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/PcmClip.h"

namespace cd {

class AudioSystem {
  public:
    // Opens the desktop sound device (SDL audio, with the dummy-driver fallback),
    // or keeps the silent back end when that fails. Returns true with a device.
    static bool OpenDevice();
    // Silent back end (headless runs).
    static void UseSilent();
    // Takes ownership of `backend` (nullptr means silent).
    static void UseBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& Backend();
    // Grows each time the back end changes; 0 before the first change.
    static int Generation();
    // Drops the device and every clip; back to the start-up state.
    static void Shutdown();

    // Adds a clip, replacing the one of the same name; returns its id.
    static ClipId AddClip(PcmClip clip);
    // Id of the named clip; kNoClip when there is none.
    static ClipId FindClip(std::string_view name);
    // The clip data, nullptr for an unknown id (a game clip not made yet is
    // synthesised now).
    static const PcmClip* Clip(ClipId id);
    // Adds the game's clips (GameClips) under their names, to be synthesised
    // when a device or a caller first needs their samples. Idempotent.
    static void AddGameClips();

    // The global audio pause: while on, every player holds where it is.
    static void SetPaused(bool paused);
    static bool Paused();
};

}  // namespace cd
