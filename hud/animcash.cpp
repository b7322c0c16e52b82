/*
 * Writes a rising cash amount into a text. Awake finds the text and sets a plain 0, then Start
 * passes the reward, or 0 without level parameters, to the CountUp coroutine.
 */
#include "hud/animcash.h"

#include <string>

#include "core/LevelParams.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

namespace cd {

void animcash::Awake() {
    cashText = GetComponent<Text>();
    if (Text* t = cashText.get()) t->text = "0";
}

void animcash::Start() {
    const LevelParams* level = LevelParams::instance;
    StartCoroutine(CountUp(level ? level->cashReward : 0));
}

Routine animcash::CountUp(int reward) {
    auto write = [this](int value) {
        if (Text* t = cashText.get()) t->text = std::to_string(value) + "$";
    };
    Time::timeScale = 1;
    co_await WaitForSeconds(2.7f);
    int i = 0;
    co_await WaitForSeconds(0.025f);
    for (;;) {
        // Multiplying first keeps the fraction: 50 * 3 / 20 is 7, while 3 / 20 alone would be 0.
        write(reward * i / 20);
        ++i;
        if (i < 20) {
            co_await WaitForSeconds(0.025f);
            continue;
        }
        // Replaces step 19 with no wait between them.
        write(reward);
        co_await WaitForSeconds(1.f);
        break;
    }
}

void animcash::Register() {
    TypeRegistry::Get().Component<animcash>("animcash").Field("cashText", &animcash::cashText);
}

}  // namespace cd
