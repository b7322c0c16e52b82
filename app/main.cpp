// citydrive: the game's entry point. Parses the command line, sets up the
// world and its services, then runs a script, a fixed number of frames, or
// the game until it quits.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <thread>

#include "adkit/AdNetworks.h"
#include "adkit/AnalyticsServices.h"
#include "adkit/NativePopup.h"
#include "adkit/config/LumoConstants.h"
#include "app/AttractMode.h"
#include "app/AutoplayBatch.h"
#include "app/GameTypes.h"
#include "app/InputRecording.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "app/ServiceSystem.h"
#include "platform/engine/World.h"
#include "platform/net/PackagedResources.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/AppServices.h"
#include "platform/services/DevLog.h"
#include "platform/services/PlayerNotice.h"
#include "platform/services/Random.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/GameView.h"
#include "platform/ui/Text.h"

namespace {

// XDG_DATA_HOME wins, then HOME, then a folder relative to the working directory. A variable that
// is set but empty counts as unset, so the result never becomes "/citydrive" at the root of the
// file system. With only HOME=/home/u set, the result is /home/u/.local/share/citydrive.
std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/citydrive";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/citydrive";
    return ".citydrive";
}

// The first scene of a plain run: the earliest of the game's scenes present.
std::string StartScene(const cd::World& world) {
    for (const char* s : {"Splash", "MainMenu", "CityView"})
        if (std::filesystem::exists(world.assetsDir() + "/scenes/" + s + ".json")) return s;
    // An empty name tells main to load no scene at all, so the world runs with nothing in it
    // instead of ending with an error.
    return "";
}

}  // namespace

// Settings shared by the whole process (seed, store, analytics, URLs, asset folder) are fixed
// before the world and the view exist, then one of three runs follows: a script, one level through
// RunAttractMode, or a plain scene loop. Exit status 2 stands for a request that cannot be carried
// out, such as a replay that does not fit, and 1 for a scene, screenshot or replay outcome that
// failed. A script and a played level otherwise return their own code.
int main(int argc, char** argv) {
    cd::Options opt;
    CLI::App app{"City Drive"};
    app.set_version_flag("--version", std::string(cd::AppServices::Version()));
    app.add_flag("--headless", opt.headless, "Run without window or sound");
    app.add_option("--script", opt.script, "Run an automation script (headless), then exit");
    app.add_option("--frame-dt", opt.frameDt, "Frame length in seconds for headless runs")
        ->check(CLI::Range(0.0001, 1.0));
    app.add_option("--frames", opt.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", opt.dataDir, "Folder of the settings store");
    app.add_option("--seed", opt.seed, "Seed of the pseudo-random numbers");
    app.add_flag("--verbose", opt.verbose, "Print the development log to standard error");
    app.add_option("--assets", opt.assetsDir, "Folder of scenes and packaged data");
    app.add_option("--scene", opt.scene, "First scene to load (a name or a .json path)");
    app.add_option("--screenshot", opt.screenshot,
                   "Write a PNG of the window after --frames N frames (default 60), then exit");
    app.add_flag("--bench", opt.bench,
                 "Print frame-time median, 95th and 99th percentile and peak memory at exit");
    app.add_flag("--fullscreen", opt.fullscreen, "Start in fullscreen (F11 toggles)");
    std::string windowSize;
    // A validator returns an empty string to accept the value and an error text to refuse it. The
    // middle character is scanned on its own so that it can be compared with 'x': "1280x720" gives
    // 1280, 'x', 720, while "1280:720" also scans three items but is refused.
    app.add_option("--window-size", windowSize, "Window size in points, WIDTHxHEIGHT (1280x720)")
        ->check([](const std::string& v) -> std::string {
            int w = 0, h = 0;
            char x = 0;
            if (std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) == 3 && x == 'x' && w >= 160 &&
                h >= 90 && w <= 7680 && h <= 4320)
                return "";
            return "WIDTHxHEIGHT, from 160x90 to 7680x4320";
        });
    app.add_option("--render-scale", opt.renderScale,
                   "Draw the 3D scene at this share of the window's resolution (0.25 to 1; the "
                   "UI stays sharp)")
        ->check(CLI::Range(0.25, 1.0));
    app.add_flag("--window", opt.window,
                 "Open the window while a script runs (for its screenshot command)");
    app.add_flag("--realtime", opt.realtime,
                 "Script frames take the wall time that passed (to listen to the sound)");
    const std::string levelNumbers = "a level number " + std::to_string(cd::kAutoplayFirstLevel) +
                                     "-" + std::to_string(cd::kAutoplayLastLevel);
    // Shared by --play and --autoplay, which lets "all" through first. It holds its own copy of
    // the message text, so copies of the lambda kept by the parser don't depend on this variable.
    const auto levelCheck = [levelNumbers](const std::string& v) -> std::string {
        if (v == "free") return "";
        try {
            size_t used = 0;
            const int level = std::stoi(v, &used);
            // std::stoi stops at the first character that is no digit, so the count of used
            // characters has to match the length: "5x" reads as 5 with one of two characters used
            // and is refused. Text without a leading number throws, and like a level out of range
            // it ends at the message below.
            if (used == v.size() && level >= cd::kAutoplayFirstLevel &&
                level <= cd::kAutoplayLastLevel)
                return "";
        } catch (const std::exception&) {
        }
        return levelNumbers + " or 'free'";
    };
    app.add_option("--autoplay", opt.autoplay,
                   "Let the autopilot play level N, the free ride (free) or every one of them in "
                   "parallel workers (all), then exit")
        ->check([levelCheck, levelNumbers](const std::string& v) -> std::string {
            if (v == "all" || levelCheck(v).empty()) return "";
            return levelNumbers + ", 'free' or 'all'";
        });
    app.add_option("--play", opt.play,
                   "Play level N or the free ride (free) straight away, on a store of its own")
        ->check(levelCheck);
    app.add_option("--record", opt.record,
                   "Write the input of the level played (--autoplay or --play) to FILE");
    app.add_option("--replay", opt.replay,
                   "Play a recording back (headless or in the window) and check its outcome");
    app.add_option("--jobs", opt.jobs, "Worker processes of --autoplay all (default: one per core)")
        ->check(CLI::PositiveNumber);
    app.add_option("--replays", opt.replays,
                   "Folder of recordings --autoplay all plays back after the levels (default: "
                   "the game's stored ones; 'none' for none)")
        ->check([](const std::string& v) -> std::string {
            if (v == "none" || std::filesystem::is_directory(v)) return "";
            return "no folder " + v;
        });
    app.add_option("--config-url", opt.configUrl,
                   "Base URL of the configuration server (http://HOST:PORT/)");
    // The macro returns from main itself for --help, --version and every value a check refuses, so
    // the code below sees only options that passed their checks.
    CLI11_PARSE(app, argc, argv);
    // The check only judged the text and stored nothing, so the size is scanned again here into
    // the options. Without --window-size the defaults of 1280 and 720 stay.
    if (!windowSize.empty()) {
        char x = 0;
        std::sscanf(windowSize.c_str(), "%d%c%d", &opt.windowWidth, &x, &opt.windowHeight);
    }

    // --autoplay all: this program again, once per level, in worker processes.
    if (opt.autoplay == "all") {
        cd::AutoplayBatchOptions batch;
        std::error_code ec;
        // The link gives the full path of the running program, so the workers start the same
        // binary whatever the working directory or PATH. If it cannot be read, the name the
        // program was called by has to do.
        batch.program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        if (ec) batch.program = argv[0];
        batch.jobs = opt.jobs;
        batch.seed = opt.seed;
        batch.frameDt = opt.frameDt;
        batch.assetsDir = opt.assetsDir;
        // The list stays empty for 'none'; otherwise it comes from the named folder or, without
        // one, from the folder set at build time.
        if (opt.replays != "none")
            batch.replays =
                cd::StoredReplays(opt.replays.empty() ? CITYDRIVE_REPLAYS_DIR : opt.replays);
        // Returning here keeps the parent process from opening a store, a window or a world of its
        // own.
        return cd::RunAutoplayBatch(batch, std::cout);
    }

    cd::DevLog::SetEcho(opt.verbose);
    cd::PlayerNotice::SetStderr(true);
    // A replay brings its own seed and frame length; a recording writes the
    // seed it was played with.
    cd::InputReplayer replayer;
    if (!opt.replay.empty()) {
        std::ifstream in(opt.replay);
        // Load reads the stream only if the file opened. Both failures end up as one error text,
        // and an empty text means the recording is ready.
        const std::string err = in ? replayer.Load(in) : std::string("cannot be read");
        if (!err.empty()) {
            std::cerr << "citydrive: " << opt.replay << ": " << err << "\n";
            return 2;
        }
        // A level named next to --replay is only compared with the recording, never played in its
        // place: --play 3 with a recording of level 5 stops here.
        const std::string asked = !opt.autoplay.empty() ? opt.autoplay : opt.play;
        if (!asked.empty() && asked != replayer.header().level) {
            std::cerr << "citydrive: " << opt.replay << " is a replay of level "
                      << replayer.header().level << ", not of level " << asked << "\n";
            return 2;
        }
        if (replayer.header().build != cd::AppServices::Version()) {
            std::cerr << "citydrive: " << opt.replay << " was recorded by build "
                      << replayer.header().build << "; this is build " << cd::AppServices::Version()
                      << "\n";
            return 2;
        }
        // These replace whatever --seed and --frame-dt gave, since the recorded input fits only
        // the run it was made in. They must be set before Random::Seed and before any code below
        // reads the frame length.
        opt.seed = replayer.header().seed;
        opt.frameDt = replayer.header().frameDt;
        // From here on a replay looks like --play of its level, which is why later conditions test
        // opt.replay as well to tell it from a person playing.
        opt.autoplay.clear();
        opt.play = replayer.header().level;
    }
    // This comes after the replay block on purpose: a replay has filled in opt.play by now, so
    // --replay together with --record passes and writes a new recording.
    if (!opt.record.empty() && opt.autoplay.empty() && opt.play.empty()) {
        std::cerr << "citydrive: --record needs the level to play (--autoplay N or --play N)\n";
        return 2;
    }
    // A recording needs a known seed in its header. If none was asked for, one is drawn here and
    // then used for the run itself, so the header and the game agree.
    if (!opt.record.empty() && !opt.seed) opt.seed = std::random_device{}();
    if (opt.seed) cd::Random::Seed(*opt.seed);
    if (!opt.script.empty() && !opt.window) opt.headless = true;

    // A script starts from an empty store, and records analytics events
    // instead of writing them, unless a data folder is named.
    if (opt.script.empty() || !opt.dataDir.empty()) {
        // Reached by every run that is not a script, and by a script that names --data-dir. The
        // store and the analytics share this folder.
        const std::string dir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
        cd::SettingsStore::SetCurrent(cd::SettingsStore::Open(dir + "/settings.db").store);
        cd::AnalyticsServices::UseDesktop(dir);
    } else {
        cd::SettingsStore::SetCurrent(cd::SettingsStore::OpenInMemory());
    }
    // The URL is applied inside the condition, and only when one was given; a false result means
    // it was refused.
    if (!opt.configUrl.empty() && !cd::LumoConstants::SetAllDomainBaseURLs(opt.configUrl)) {
        std::cerr << "citydrive: --config-url takes an http(s) URL with a host, got '"
                  << opt.configUrl << "'\n";
        return 2;
    }
    if (!opt.assetsDir.empty()) cd::PackagedResources::SetAssetsDir(opt.assetsDir);
    cd::AppServices::SetDesktopOpening(opt.script.empty() && !opt.headless);
    // The simulated ad networks and alert box, drawn over the game (and
    // driven by scripts).
    cd::AdNetworks::UseDesktop();
    cd::NativePopupPlugin::UseDesktop();

    cd::RegisterAllTypes();
    cd::World world;
    // Attached before GameView::Open adds the window's side and before any scene is loaded.
    cd::PhysicsWorld physics(world);
    if (!opt.assetsDir.empty()) world.SetAssetsDir(opt.assetsDir);
    cd::ServiceSystem services;
    world.AddSystem(&services);

    cd::ScriptHooks hooks;
    hooks.click = [](cd::GameObject* g, std::string& err) {
        return cd::Button::ScriptClick(g, err);
    };
    hooks.readText = [](cd::GameObject* g, std::string& text) {
        return cd::Text::ScriptRead(g, text);
    };
    hooks.teleport = [](cd::GameObject* g, cd::GameObject* target) {
        cd::Physics::Teleport(g, target->transform().position(), target->transform().rotation());
    };
    hooks.events = [] { return cd::AnalyticsServices::SentEvents(); };
    hooks.clearEvents = [] { cd::AnalyticsServices::ClearSentEvents(); };

    cd::GameViewOptions viewOptions;
    viewOptions.headless = opt.headless;
    viewOptions.fullscreen = opt.fullscreen;
    viewOptions.width = opt.windowWidth;
    viewOptions.height = opt.windowHeight;
    viewOptions.renderScale = opt.renderScale;
    // What the window shows at once, while the first scene loads behind it
    // (the splash then draws the same title over the city).
    viewOptions.launchTitle = "CITY DRIVE";
    viewOptions.launchLine = "Loading...";
    long long frames = opt.frames;
    if (!opt.screenshot.empty()) {
        // Without --frames the picture is taken at frame 60. Setting the count also gives the run
        // an end, and as frames is no longer negative, --screenshot alone doesn't select the
        // default level run further down.
        if (frames < 0) frames = 60;
        viewOptions.screenshotPath = opt.screenshot;
        viewOptions.screenshotFrame = frames;
    }
    auto view = cd::GameView::Open(world, viewOptions);

    // Set only after the view is open, because it works through the view. Taking a picture moves
    // the game on: after 12 drawn frames it asks for frame 13 and runs one whole frame of the
    // fixed length to get it drawn. That frame goes straight to the world, so ScriptRunner::Step
    // doesn't count it in its budget.
    hooks.screenshot = [&](const std::string& path, std::string& err) {
        if (!view->hasWindow()) {
            err = "there is no window (run the script with --window)";
            return false;
        }
        view->render().RequestScreenshot(path, view->render().framesDrawn() + 1);
        world.Frame(opt.frameDt);
        if (!view->screenshotWritten()) err = "could not write " + path;
        return view->screenshotWritten();
    };

    if (opt.realtime) {
        // The script's frames take the wall time that really passed (at
        // least the frame length; a long stall, such as a scene load, counts
        // as a tenth of a second), so game time keeps up with the sound
        // device and a `wait` lasts as long as a listener hears it.
        using Clock = std::chrono::steady_clock;
        const auto length =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(opt.frameDt));
        // The closure keeps the time of the previous frame between calls, hence mutable. After a
        // stall the wake-up time has already passed and there is no sleep: a load of two seconds
        // yields a step of 0.1, and as the clock restarts from now, the other 1.9 seconds are
        // dropped and not caught up later.
        hooks.frameLength = [length, last = Clock::now()]() mutable {
            std::this_thread::sleep_until(last + length);
            const auto now = Clock::now();
            const double dt = std::chrono::duration<double>(now - last).count();
            last = now;
            return static_cast<float>(std::min(dt, 0.1));
        };
    }
    if (!opt.script.empty()) {
        // The runner takes its own copy of the hooks, so all of them, screenshot and frameLength
        // included, have to be set before this line.
        cd::ScriptRunner runner(world, hooks, opt.frameDt, std::cout, std::cerr);
        const int code = runner.RunFile(opt.script);
        world.Quit();
        // With the window, the frame times of the script's frames.
        if (opt.bench) std::cout << view->BenchReport() << "\n";
        return code;
    }

    // --autoplay, --play, --replay, and a headless run without a scene or a
    // frame count (level 1): one level is played, in the window when there
    // is one; by the autopilot unless a person plays or a recording does.
    if (!opt.autoplay.empty() || !opt.play.empty() ||
        (!view->hasWindow() && opt.scene.empty() && frames < 0)) {
        // opt.play comes first because a replay puts its level there. The text is empty only for
        // the headless default run; choice then keeps its initial level, and levelName stands in
        // as "1" for the recording header and the fingerprint.
        const std::string level = !opt.play.empty() ? opt.play : opt.autoplay;
        cd::AttractChoice choice;
        choice.freeRide = level == "free";
        if (!level.empty() && !choice.freeRide) choice.level = std::stoi(level);
        const std::string levelName = level.empty() ? "1" : level;
        // The test of opt.replay matters: a replay has opt.play set too, but needs no person and
        // may run headless.
        if (!opt.play.empty() && opt.replay.empty() && !view->hasWindow()) {
            std::cerr << "citydrive: --play is for a person at the window; headless, use "
                         "--autoplay\n";
            return 2;
        }
        // Checked here and not with the build above, because the fingerprint is taken from the
        // world's asset folder, which is settled only once the world exists. Edited level data
        // would let the recorded input run against a different level.
        if (!opt.replay.empty() &&
            cd::LevelDataFingerprint(world.assetsDir(), levelName) != replayer.header().levelData) {
            std::cerr << "citydrive: " << opt.replay << " was recorded on other data for level "
                      << levelName << "; record it again\n";
            return 2;
        }
        // Recorded and replayed games step by the fixed frame length, in
        // the window too (it still paces the frames), so they run the same.
        const bool fixedSteps = !view->hasWindow() || !opt.record.empty() || !opt.replay.empty();
        // Declared before the recorder, which keeps a reference to this stream, so the recorder is
        // destroyed first.
        std::ofstream recordFile;
        std::unique_ptr<cd::InputRecorder> recorder;
        if (!opt.record.empty()) {
            recordFile.open(opt.record);
            if (!recordFile) {
                std::cerr << "citydrive: cannot write " << opt.record << "\n";
                return 2;
            }
            cd::ReplayHeader header;
            header.build = std::string(cd::AppServices::Version());
            header.level = levelName;
            header.levelData = cd::LevelDataFingerprint(world.assetsDir(), levelName);
            header.seed = opt.seed.value_or(0);
            header.frameDt = opt.frameDt;
            recorder = std::make_unique<cd::InputRecorder>(recordFile, header);
            // The window's systems were added by GameView::Open, so the recorder comes after them
            // and reads the axes once they have been written for the frame.
            world.AddSystem(recorder.get());
        }
        cd::AttractDriver driver;
        if (!opt.replay.empty()) {
            world.AddSystem(&replayer);
            // The replayer counts frames from the load of the gameplay scene, as the recording
            // does. BeforeFrame returns false when the recorded frames are used up, which ends the
            // run.
            driver.loaded = [&] { replayer.Start(); };
            driver.beforeFrame = [&] { return replayer.BeforeFrame(); };
        } else if (!opt.play.empty()) {
            driver.beforeFrame = [] { return true; };  // the person at the controls
        }
        if (recorder) {
            // A copy is needed because driver.loaded is replaced on the next line; a reference
            // would make the new callback call itself. It is empty unless a replay runs, and
            // calling an empty std::function throws, hence the test inside.
            const auto inner = driver.loaded;
            driver.loaded = [&recorder, inner] {
                if (inner) inner();
                recorder->Start();
            };
        }
        long long ran = 0;
        const auto frame = [&] {
            if (view->quitRequested() || (frames >= 0 && ran >= frames)) return false;
            // NextFrameSeconds is called even when its result goes unused, since it paces the
            // window. If a frame took 25 ms in a recorded run at 1/60, the game still steps by
            // 1/60.
            const float dt = view->hasWindow() ? view->NextFrameSeconds() : opt.frameDt;
            world.Frame(fixedSteps ? opt.frameDt : dt);
            ++ran;
            return true;
        };
        // A person has all the time the level's clock gives.
        const float maxSeconds = !opt.play.empty() && opt.replay.empty() ? 3600.f : 300.f;
        cd::AttractOutcome outcome;
        int code =
            cd::RunAttractMode(world, frame, maxSeconds, choice, std::cout, driver, &outcome);
        if (recorder) {
            // The end line takes its figures from the outcome, so it can be written only after the
            // run. The recorder then leaves the world before it goes out of scope with this block.
            recorder->Finish(outcome.frames, outcome.result, outcome.cash);
            world.RemoveSystem(recorder.get());
            std::cout << "recorded " << outcome.frames << " frames to " << opt.record << "\n";
        }
        if (!opt.replay.empty()) {
            // Lets go of the axes the replayer still holds from the last frame played.
            replayer.Release();
            world.RemoveSystem(&replayer);
            // Result, cash and frame count must all match. A run that is completed with the same
            // cash but one frame later counts as different.
            const bool same = outcome.result == replayer.recordedResult() &&
                              outcome.cash == replayer.recordedCash() &&
                              outcome.frames == replayer.recordedFrames();
            std::cout << "replay: " << outcome.result << ", cash " << outcome.cash << ", "
                      << outcome.frames << " frames"
                      << (same ? ", as recorded" : ", but the recording ended ");
            if (!same)
                std::cout << replayer.recordedResult() << ", cash " << replayer.recordedCash()
                          << ", " << replayer.recordedFrames() << " frames";
            std::cout << "\n";
            // A mismatch overrides the code of the run, even a successful one; a match leaves that
            // code as it was.
            if (!same) code = 1;
        }
        world.Quit();
        if (!opt.screenshot.empty() && !view->screenshotWritten()) {
            std::cerr << "citydrive: no screenshot was written to " << opt.screenshot << "\n";
            return 1;
        }
        if (opt.bench) std::cout << view->BenchReport() << "\n";
        return code;
    }

    const std::string first = opt.scene.empty() ? StartScene(world) : opt.scene;
    // An empty name skips the load. A failed load ends the program before any frame has run.
    if (!first.empty() && !world.LoadSceneNow(first)) {
        std::cerr << "citydrive: the scene '" << first << "' could not be loaded\n";
        return 1;
    }
    // A headless run of a named scene without a frame count plays ten seconds.
    const bool windowed = view->hasWindow();
    // Only a run with --scene gets here headless with no frame count, as the level run above takes
    // the others. The fraction is cut off: a frame length of 0.25 gives 40 frames.
    if (!windowed && frames < 0) frames = static_cast<long long>(10.f / opt.frameDt);
    long long ran = 0;
    // A negative count means no limit, so a windowed run goes on until the window or the game
    // itself asks to quit. Both are tested before each frame, so a request made during one frame
    // stops the next.
    while ((frames < 0 || ran < frames) && !view->quitRequested() &&
           !cd::AppServices::QuitRequested()) {
        world.Frame(windowed ? view->NextFrameSeconds() : opt.frameDt);
        ++ran;
    }
    world.Quit();
    // The loop can end before the frame chosen for the picture, for instance when the window is
    // closed early, so success is checked by what was written and not by the number of frames run.
    if (!opt.screenshot.empty() && !view->screenshotWritten()) {
        std::cerr << "citydrive: no screenshot was written to " << opt.screenshot << "\n";
        return 1;
    }
    if (opt.bench) std::cout << view->BenchReport() << "\n";
    if (!windowed) std::cout << "ran " << ran << " frames of scene '" << world.sceneName() << "'\n";
    return 0;
}
