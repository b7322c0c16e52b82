#pragma once
// SettingsScript: the settings panel of the menu — a sound toggle and a music
// toggle whose pictures show the stored switches. `btnImgList` holds four
// sprite names: 0 sound on, 1 sound off, 2 music on, 3 music off; they are
// shown as the override sprite of `soundImg` and `musicImg` on the panel's
// first frame and after each toggle.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Image.h"

namespace cd {

class SettingsScript : public Component {
  public:
    std::vector<std::string> btnImgList;
    Ref<Image> soundImg;
    Ref<Image> musicImg;

    void Start() override;

    // Button handlers.
    void SoundBtnClick();
    void MusicBtnClick();
    // Shows the pictures of the stored switches.
    void UI_Update();

    static void Register();
};

}  // namespace cd
