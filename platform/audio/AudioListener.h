#pragma once
// AudioListener: the global audio pause flag as game code and scripts reach
// it ("AudioListener.pause"). Setting it holds or resumes every player.
namespace cd {

class AudioListener {
  public:
    static bool pause();
    static void SetPause(bool paused);

    static void Register();
};

}  // namespace cd
