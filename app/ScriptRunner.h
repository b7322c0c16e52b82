#pragma once
// ScriptRunner: runs an automation script against the live World, one command
// a line ("#" starts a comment). Exit status: 0 when every expectation held,
// 1 at the first failed expectation ("FILE:LINE: expected ..., got ..."),
// 2 for a malformed script or an unknown type, field, method or path.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/engine/ScriptValue.h"

namespace cd {

class World;
class GameObject;

// One word of a script line; `quoted` when it was written in double quotes.
struct ScriptWord {
    std::string text;
    bool quoted = false;
};

// Services that arrive with later layers plug in here; a command whose hook
// is missing fails with "not available" (exit 2).
struct ScriptHooks {
    // Presses the button on `object`; false with `err` when it cannot be pressed.
    std::function<bool(GameObject* object, std::string& err)> click;
    // Text shown by the text widget on `object`; false when it has none.
    std::function<bool(GameObject* object, std::string& text)> readText;
    // Moves `object` onto a pose, clearing body velocities.
    std::function<void(GameObject* object, GameObject* target)> teleport;
    // Analytics events sent so far (since the last clear), and forgetting them.
    std::function<std::vector<std::string>()> events;
    std::function<void()> clearEvents;
    // Draws one frame and writes it to `path` as a PNG; false with `err` when
    // there is no window.
    std::function<bool(const std::string& path, std::string& err)> screenshot;
    // The length of the next frame the script runs, in seconds; empty for the
    // fixed frame length (a script paced to the wall clock uses it).
    std::function<float()> frameLength;
};

class ScriptRunner {
  public:
    ScriptRunner(World& world, ScriptHooks hooks, float frameDt, std::ostream& out,
                 std::ostream& err);

    // Runs the script file; returns the exit status.
    int RunFile(const std::string& path);
    // Runs script text (file name used in messages).
    int RunText(const std::string& text, const std::string& file);

    // Runs one frame of the configured length (also used by `wait`/`frames`).
    float Step();  // runs one frame; returns its length (0 past the budget)
    // Ends a script as malformed once `frames` frames have run (fuzzing gives
    // each input a budget; the game runs scripts without one).
    void LimitFrames(long long frames) { frameBudget_ = frames; }

  private:
    struct Failure {
        int code;
        std::string message;
    };
    using Args = std::vector<ScriptWord>;
    // Each returns nothing on success, a failure otherwise.
    bool Execute(const Args& a, Failure& f);
    bool Expect(const Args& a, Failure& f);

    bool ResolvePath(const std::string& token, GameObject*& out, Failure& f);
    bool ReadField(const std::string& token, ScriptValue& out, Failure& f);
    bool WriteField(const std::string& token, const ScriptValue& v, Failure& f);
    bool ParseValue(const ScriptWord& word, ScriptValue& out, Failure& f);
    bool CallMethod(const std::string& token, const Args& args, size_t firstArg, Failure& f);
    Failure Malformed(const std::string& what) const { return {2, what}; }
    Failure Expected(const std::string& expected, const std::string& got) const {
        return {1, "expected " + expected + ", got " + got};
    }

    World& world_;
    ScriptHooks hooks_;
    float frameDt_;
    std::ostream& out_;
    std::ostream& err_;
    std::string file_;
    int line_ = 0;
    long long frameBudget_ = -1;  // -1: none
    long long framesRun_ = 0;
    // False once the game asked to quit or the frame budget is spent.
    bool Running() const;
};

// Splits a script line into words; double-quoted words may hold spaces and
// the escapes \" and \\. Returns false for an unterminated quote.
bool SplitScriptLine(const std::string& line, std::vector<ScriptWord>& words);

}  // namespace cd
