#pragma once
// shop_script: the vehicle shop between the choice of a level and its start.
// The player pages through the vehicles (the children of `listWeapons`, one
// shown at a time), buys a locked one with cash, earns 100 cash per
// rewarded video, and starts the level with the vehicle on show: Play
// stores its index in Constants.vehicleNo, which picks the look of the
// player's car in "GamePlay".
//
// Ownership: vehicle i is owned when i is the stored "currentSword" (0, the
// free vehicle) or the stored "GUNS<i>" is not 0 (a purchase stores 10).
// Prices come from `pricesWeapons`, one per vehicle, in cash.
// The vehicle on show starts at the scene value of `currentItem` each time
// the menu scene loads.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class Text;

class shop_script : public Component {
  public:
    Ref<GameObject> listWeapons;     // its children are the vehicle displays
    std::vector<int> pricesWeapons;  // price of each vehicle
    int currentItem = 0;             // vehicle on show
    Ref<GameObject> buyButton;       // shown for a locked vehicle
    Ref<GameObject> playButton;      // shown for an owned vehicle
    Ref<GameObject> lockImage;       // shown for a locked vehicle
    Ref<GameObject> loadingScreen;   // shown before the level loads
    Ref<GameObject> noEnoughCashPanel;
    Ref<Text> buyText;  // price on the buy button
    Ref<Text> buyMSG;   // question on the buy panel
    Ref<GameObject> buyPanel;
    Ref<Text> myCash;                       // the shop's cash label
    std::vector<Ref<GameObject>> listShop;  // closed together by the back button
    // Optional caption of the vehicle on show: its name, and "FREE", "OWNED"
    // or "LOCKED" with the price.
    std::vector<std::string> vehicleNames;
    Ref<Text> nameText;
    Ref<Text> stateText;

    // Buttons.
    void left();
    void right();
    void SELECT_THIS();
    void buyButtonFunc();
    void buyButtonYes();
    void buyButtonNo();
    void watchVideo();
    void backButton();
    void PLAY_BUTTON();

    // Shows vehicle x with the buttons of its state.
    void visi(int x);
    void refreshCash();
    void giveReward();
    // True when vehicle x is owned.
    static bool Owned(int x);
    // The price of vehicle x (a missing entry is a scene fault: logged, and
    // the vehicle cannot be bought).
    int PriceOf(int x) const;

    void OnEnable() override;
    void Start() override;

    static void Register();

  private:
    int VehicleCount() const;
    void WriteCaption(int x, const std::string& state);
};

}  // namespace cd
