#pragma once
// DevOverlay: whether the development overlays (frame-rate labels) are
// drawn. On by default in development (non-release) builds, off in release
// builds; F3 toggles it in either. The overlays keep their figures up to
// date either way, so scripts can read them.
namespace cd {

class DevOverlay {
  public:
#ifdef NDEBUG
    static inline bool shown = false;
#else
    static inline bool shown = true;
#endif

    // Reads the toggle key; call once per frame or more (extra calls in the
    // same frame do nothing).
    static void Poll();

    static void Register();
};

}  // namespace cd
