#pragma once
// Cursor: whether the game wants the mouse pointer held (locked to the
// window for looking around) and shown. The look camera releases and shows
// it while the game is paused. Nothing grabs the system pointer from these
// yet: on the desktop the pointer stays free so the on-screen buttons can be
// clicked; scripts and tests read them as plain state.
namespace cd {

enum class CursorLockMode : int { None = 0, Locked = 1, Confined = 2 };

class Cursor {
  public:
    static inline CursorLockMode lockState = CursorLockMode::None;
    static inline bool visible = true;

    static void Reset() {
        lockState = CursorLockMode::None;
        visible = true;
    }
    static void Register();
};

}  // namespace cd
