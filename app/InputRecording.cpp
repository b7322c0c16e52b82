/*
 * Writes a run's axis values and button clicks as numbered text lines and plays such a text back.
 * The recorder notes only axis values that changed, and the replayer holds them as input overrides
 * until a later line changes them. Both count frames from 1 in their own FrameBegin, which ties a
 * line to its frame. Replay needs Load, then Start, then BeforeFrame ahead of a frame and
 * FrameBegin inside it; Release hands the axes back.
 */
#include "app/InputRecording.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/services/DevLog.h"
#include "platform/ui/Button.h"

namespace cd {
namespace {

constexpr const char* kMagic = "citydrive-replay 1";

// Every axis the game reads, in the order the file indexes them.
const char* const kAxisNames[] = {axis::kThrottle,   axis::kBrake,    axis::kSteer,
                                  axis::kHandbrake,  axis::kLift,     axis::kYaw,
                                  axis::kHorizontal, axis::kVertical, axis::kLookX,
                                  axis::kLookY,      axis::kMouseX,   axis::kMouseY};
// Load resolves indices through the file's own axes line, so changing the order of this table
// leaves existing recordings readable.
constexpr int kAxisCount = static_cast<int>(sizeof kAxisNames / sizeof kAxisNames[0]);

// Nine significant digits read back to the same float.
std::string Exact(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

}  // namespace

// 32-bit FNV-1a over the file's bytes, as eight hex digits: an empty file gives 811c9dc5. A file
// that cannot be opened gives an empty string, which the header can carry.
std::string LevelDataFingerprint(const std::string& assetsDir, const std::string& level) {
    std::string file;
    if (level == "free") {
        file = assetsDir + "/scenes/GamePlay.json";
    } else {
        char name[32];
        // Level numbers start at 1 and file numbers at 0, so level 3 reads level_02.json.
        std::snprintf(name, sizeof name, "/levels/level_%02d.json", std::atoi(level.c_str()) - 1);
        file = assetsDir + name;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return "";
    std::uint32_t h = 2166136261u;
    for (char c; in.get(c);) {
        // The cast stops a negative char from being sign-extended, which would flip the upper bits
        // of the hash.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    char out[16];
    std::snprintf(out, sizeof out, "%08" PRIx32, h);
    return out;
}

// ---- recording ----------------------------------------------------------

InputRecorder::InputRecorder(std::ostream& out, const ReplayHeader& header)
    : out_(out), last_(kAxisCount, 0.f) {
    // Load reads these lines in the same order with the same keys, so both must change together.
    out_ << kMagic << "\n"
         << "build " << header.build << "\n"
         << "level " << header.level << "\n"
         << "level-data " << header.levelData << "\n"
         << "seed " << header.seed << "\n"
         << "frame-dt " << Exact(header.frameDt) << "\n"
         << "axes ";
    for (int i = 0; i < kAxisCount; ++i)
        out_ << (i ? "|" : "") << kAxisNames[i];
    out_ << "\n";
    // The hook keeps this object's address, so the recorder must stay where it is until its
    // destructor clears the hook.
    Button::onAnyClick = [this](Button& b) { OnClick(b); };
}

InputRecorder::~InputRecorder() {
    Button::onAnyClick = nullptr;
    out_.flush();
}

void InputRecorder::Start() {
    started_ = true;
    frame_ = 0;
    beganAt_ = Time::frameCount;
}

void InputRecorder::FrameBegin() {
    if (!started_) return;
    ++frame_;
    beganAt_ = Time::frameCount;
    // The devices and the on-screen controls have written this frame's
    // values by now (their systems begin the frame first).
    std::string line;
    // If axis 0 goes to 1 and axis 2 to 0.5 in frame 12, the line is "12 0=1 2=0.5"; while both
    // hold, later frames write nothing.
    for (int i = 0; i < kAxisCount; ++i) {
        const float v = Input::GetAxis(kAxisNames[i]);
        if (v == last_[static_cast<size_t>(i)]) continue;
        last_[static_cast<size_t>(i)] = v;
        line += " " + std::to_string(i) + "=" + Exact(v);
    }
    if (!line.empty()) out_ << frame_ << line << "\n";
}

void InputRecorder::OnClick(Button& button) {
    if (!started_) return;
    // A press between frames (the autopilot, before World::Frame) belongs
    // before the next frame; one from the window's pointer or a key comes
    // inside the next frame, before this recorder's FrameBegin counted it.
    const bool inside = Time::frameCount != beganAt_;
    out_ << frame_ + 1 << " click " << (inside ? "in " : "pre ") << button.gameObject()->Path()
         << "\n";
}

void InputRecorder::Finish(long long frames, const std::string& result, int cash) {
    // `result` has to be a single word, as Load splits this line at spaces. Load also refuses
    // further events after it, so recording stops here.
    out_ << frames << " end " << result << " " << cash << "\n";
    out_.flush();
    started_ = false;
}

// ---- replay -------------------------------------------------------------

std::string InputReplayer::Load(std::istream& in) {
    std::string line;
    if (!std::getline(in, line) || line != kMagic)
        return "not a recording (no '" + std::string(kMagic) + "' line)";
    // An empty value is accepted as long as the space after the key is there, as in a header
    // without a fingerprint.
    const auto field = [&](const char* key, std::string& value) -> bool {
        if (!std::getline(in, line)) return false;
        const std::string prefix = std::string(key) + " ";
        if (line.rfind(prefix, 0) != 0) return false;
        value = line.substr(prefix.size());
        return true;
    };
    std::string seed, dt, axes;
    if (!field("build", header_.build) || !field("level", header_.level) ||
        !field("level-data", header_.levelData) || !field("seed", seed) || !field("frame-dt", dt) ||
        !field("axes", axes))
        return "damaged header at '" + line + "'";
    try {
        header_.seed = static_cast<unsigned>(std::stoul(seed));
        header_.frameDt = std::stof(dt);
    } catch (const std::exception&) {
        return "damaged seed or frame length";
    }
    // Written as a negated range so that NaN is refused too.
    if (!(header_.frameDt > 0.f && header_.frameDt <= 1.f)) return "frame length out of range";
    for (size_t at = 0; at <= axes.size();) {
        const size_t bar = axes.find('|', at);
        axisNames_.push_back(
            axes.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos) break;
        at = bar + 1;
    }
    // The seven header lines are read by now, so the first event line counts as 8.
    int lineNo = 7;
    bool ended = false;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        std::istringstream ls(line);
        long long f = 0;
        std::string word;
        if (!(ls >> f) || f < 1 || ended) return "damaged line " + std::to_string(lineNo);
        if (!(ls >> word)) continue;
        if (word == "end") {
            if (!(ls >> endResult_ >> endCash_)) return "damaged line " + std::to_string(lineNo);
            endFrames_ = f;
            ended = true;
        } else if (word == "click") {
            std::string when, path;
            ls >> when;
            std::getline(ls >> std::ws, path);
            if ((when != "pre" && when != "in") || path.empty())
                return "damaged line " + std::to_string(lineNo);
            (when == "pre" ? frames_[f].clicksBefore : frames_[f].clicksInside).push_back(path);
        } else {
            Frame& fr = frames_[f];
            for (std::string pair = word;;) {
                const size_t eq = pair.find('=');
                int index = -1;
                float value = 0;
                try {
                    if (eq == std::string::npos) throw std::invalid_argument("no =");
                    index = std::stoi(pair.substr(0, eq));
                    value = std::stof(pair.substr(eq + 1));
                } catch (const std::exception&) {
                    return "damaged line " + std::to_string(lineNo);
                }
                // This check is what lets Prepare use the index without testing it.
                if (index < 0 || index >= static_cast<int>(axisNames_.size()))
                    return "damaged line " + std::to_string(lineNo);
                fr.axes.emplace_back(index, value);
                if (!(ls >> pair)) break;
            }
        }
    }
    if (!ended) return "cut short (no 'end' line)";
    return "";
}

// Axes begin at 0 because the recorder compares its first frame against 0 and leaves out the axes
// that match.
void InputReplayer::Start() {
    started_ = true;
    frame_ = 0;
    // The recording's values from the first frame on; nothing the devices
    // write gets through while it plays.
    for (const std::string& name : axisNames_)
        Input::SetOverride(name, 0.f);
    Prepare(1);
}

bool InputReplayer::BeforeFrame() {
    // With the end at frame 600, the call after 599 frames prepares 600 and returns true, and the
    // call after 600 returns false.
    if (!started_ || frame_ >= endFrames_) return false;
    Prepare(frame_ + 1);
    return true;
}

void InputReplayer::Prepare(long long frame) {
    auto it = frames_.find(frame);
    // No entry means that nothing changed; the overrides set earlier stay in force.
    if (it == frames_.end()) return;
    for (const auto& [index, value] : it->second.axes)
        Input::SetOverride(axisNames_[static_cast<size_t>(index)], value);
    for (const std::string& path : it->second.clicksBefore)
        Press(path);
}

void InputReplayer::FrameBegin() {
    if (!started_) return;
    // Counts before the lookup, since the recorder filed such clicks under the frame about to be
    // counted.
    ++frame_;
    auto it = frames_.find(frame_);
    if (it == frames_.end()) return;
    for (const std::string& path : it->second.clicksInside)
        Press(path);
}

void InputReplayer::Press(const std::string& path) {
    World* w = World::Current();
    // The path is resolved at the moment of the press, so the button must exist by then. A miss is
    // only logged and the replay goes on.
    GameObject* g = w ? w->Find(path) : nullptr;
    auto* b = g ? g->GetComponent<Button>() : nullptr;
    if (!b || !b->Click())
        DevLog::Warning("replay: frame " + std::to_string(frame_) + ": the button " + path +
                        " could not be pressed");
}

void InputReplayer::Release() {
    for (const std::string& name : axisNames_)
        Input::ClearOverride(name);
    started_ = false;
}

}  // namespace cd
