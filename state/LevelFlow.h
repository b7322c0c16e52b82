#pragma once
// LevelFlow: what zones, passengers and walkers may ask of the running game
// (GamePlayManager implements it): end it, and reach the actors it placed.
// `current` names the live gameplay manager, or is null outside a game
// scene; callers skip the call then.
namespace cd {

class ControlSchemes;
class GameObject;

class LevelFlow {
  public:
    static inline LevelFlow* current = nullptr;

    // The game is won / lost; the first end of a game wins.
    virtual void GameComplete() = 0;
    virtual void GameOver() = 0;
    // The walking character of the running level (null when it has none).
    virtual GameObject* CurrentCharacter() const = 0;
    // The vehicle of the running level (null when it has none).
    virtual GameObject* CurrentVehicle() const = 0;
    // The manager's own control-scheme switch (null when it has none).
    virtual ControlSchemes* Controls() const = 0;

  protected:
    ~LevelFlow() = default;
};

}  // namespace cd
