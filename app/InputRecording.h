#pragma once
// InputRecording: what the player did in one game of a level, frame by frame,
// as a small text file, and playing it back so that the game runs the same
// way again (same outcome, cash and frame count).
//
// What is recorded: the value of every named input axis the game reads
// (Input::GetAxis, after the devices, on-screen controls and the autopilot
// wrote them) whenever it changes, and every button press with the path of
// the button and whether it came between frames (the autopilot, a script) or
// inside a frame (mouse, finger, key shortcut). The header holds the build,
// the level, a fingerprint of the level's data, the seed and the frame
// length; the last line holds the outcome the recorded run ended with.
//
//   citydrive-replay 1
//   build 0.1.0
//   level 5                       (or "free")
//   level-data 9a3c11f0           (FNV-1a of the level's file)
//   seed 1
//   frame-dt 0.0166666675
//   axes throttle|brake|...       (the axis names, indexed from 0 below)
//   12 0=1 2=-0.25                (frame 12: axis 0 is 1, axis 2 is -0.25)
//   40 click pre HUD/Objective/Box/OK
//   2177 end completed 350        (frames run, result, cash at the end)
//
// Frames count from 1, the first frame after the gameplay scene's load.
// Values are written with nine significant digits, so every float reads
// back to the same bits and the replay sees exactly what the game saw.
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace cd {

class Button;

// The header of a recording: what the run it holds was played on.
struct ReplayHeader {
    std::string build;
    std::string level;  // "1".."14" or "free"
    std::string levelData;
    unsigned seed = 0;
    float frameDt = 1.f / 60.f;
};

// The fingerprint of the data a level is played on: FNV-1a over the level's
// own file (assets/levels/level_NN.json), or over the free ride's scene for
// "free". Empty when the file cannot be read.
std::string LevelDataFingerprint(const std::string& assetsDir, const std::string& level);

// Writes a recording while a game runs. Add it to the world after the
// window's systems (its FrameBegin reads the axes once the devices and the
// on-screen controls have written them), start it when the gameplay scene
// has loaded, and Finish it with the outcome.
class InputRecorder : public EngineSystem {
  public:
    InputRecorder(std::ostream& out, const ReplayHeader& header);
    ~InputRecorder() override;

    // Counting starts with the next frame.
    void Start();
    void FrameBegin() override;
    // Writes the last line: frames run, result ("completed", "failed",
    // "ended", "running") and cash.
    void Finish(long long frames, const std::string& result, int cash);

  private:
    void OnClick(Button& button);

    std::ostream& out_;
    bool started_ = false;
    long long frame_ = 0;    // frames begun since Start
    long long beganAt_ = 0;  // Time::frameCount when the last one began
    std::vector<float> last_;
};

// Plays a recording back: set it up with Load, then call BeforeFrame before
// every World::Frame; its FrameBegin presses the in-frame buttons.
class InputReplayer : public EngineSystem {
  public:
    // Reads `in`. Returns an error text (one line) for a file that is not a
    // recording, or that is damaged; empty when it loaded.
    std::string Load(std::istream& in);
    const ReplayHeader& header() const { return header_; }
    // The outcome the recording ended with.
    long long recordedFrames() const { return endFrames_; }
    const std::string& recordedResult() const { return endResult_; }
    int recordedCash() const { return endCash_; }

    // Counting starts with the next frame, whose axes it holds at once.
    void Start();
    // Holds the axes of the coming frame and presses its between-frames
    // buttons. Returns false once the recording has no more frames.
    bool BeforeFrame();
    void FrameBegin() override;
    // Lets go of every axis.
    void Release();

  private:
    struct Frame {
        std::vector<std::pair<int, float>> axes;
        std::vector<std::string> clicksBefore;
        std::vector<std::string> clicksInside;
    };
    // Holds the axes of `frame` and presses its between-frames buttons.
    void Prepare(long long frame);
    void Press(const std::string& path);

    ReplayHeader header_;
    std::vector<std::string> axisNames_;
    std::map<long long, Frame> frames_;
    long long endFrames_ = 0;
    std::string endResult_;
    int endCash_ = 0;
    bool started_ = false;
    long long frame_ = 0;  // frames begun since Start
};

}  // namespace cd
