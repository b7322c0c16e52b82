#pragma once
// ControlType: the kind of actor the player controls. Each has one control
// scheme (camera, actor, on-screen controls) that SwitchControls turns on and
// off; levels name theirs as `playerType`.
namespace cd {

enum class ControlType : int { character = 0, vehicle = 1, bike = 2, plane = 3, helicopter = 4 };

}  // namespace cd
