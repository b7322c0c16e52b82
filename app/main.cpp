// citydrive: the game's entry point. Parses the command line, sets up the
// world and its services, then runs a script, a fixed number of frames, or
// the game until it quits.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/GameTypes.h"
#include "app/Options.h"
#include "adkit/AnalyticsServices.h"
#include "adkit/config/LumoConstants.h"
#include "app/ScriptRunner.h"
#include "app/ServiceSystem.h"
#include "platform/net/PackagedResources.h"
#include "platform/engine/World.h"
#include "platform/services/AppServices.h"
#include "platform/services/DevLog.h"
#include "platform/services/Random.h"
#include "platform/store/SettingsStore.h"

namespace {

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
    return "";
}

}  // namespace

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
    app.add_option("--config-url", opt.configUrl,
                   "Base URL of the configuration server (http://HOST:PORT/)");
    CLI11_PARSE(app, argc, argv);

    cd::DevLog::SetEcho(opt.verbose);
    if (opt.seed) cd::Random::Seed(*opt.seed);
    if (!opt.script.empty()) opt.headless = true;

    // A script starts from an empty store, and records analytics events
    // instead of writing them, unless a data folder is named.
    if (opt.script.empty() || !opt.dataDir.empty()) {
        const std::string dir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
        cd::SettingsStore::SetCurrent(cd::SettingsStore::Open(dir + "/settings.db").store);
        cd::AnalyticsServices::UseDesktop(dir);
    } else {
        cd::SettingsStore::SetCurrent(cd::SettingsStore::OpenInMemory());
    }
    if (!opt.configUrl.empty() && !cd::LumoConstants::SetAllDomainBaseURLs(opt.configUrl)) {
        std::cerr << "citydrive: --config-url takes an http(s) URL with a host, got '"
                  << opt.configUrl << "'\n";
        return 2;
    }
    if (!opt.assetsDir.empty()) cd::PackagedResources::SetAssetsDir(opt.assetsDir);
    cd::AppServices::SetDesktopOpening(opt.script.empty() && !opt.headless);

    cd::RegisterAllTypes();
    cd::World world;
    if (!opt.assetsDir.empty()) world.SetAssetsDir(opt.assetsDir);
    cd::ServiceSystem services;
    world.AddSystem(&services);

    cd::ScriptHooks hooks;
    hooks.events = [] { return cd::AnalyticsServices::SentEvents(); };
    hooks.clearEvents = [] { cd::AnalyticsServices::ClearSentEvents(); };
    if (!opt.script.empty()) {
        cd::ScriptRunner runner(world, hooks, opt.frameDt, std::cout, std::cerr);
        const int code = runner.RunFile(opt.script);
        world.Quit();
        return code;
    }

    const std::string first = opt.scene.empty() ? StartScene(world) : opt.scene;
    if (!first.empty() && !world.LoadSceneNow(first)) {
        std::cerr << "citydrive: the scene '" << first << "' could not be loaded\n";
        return 1;
    }
    if (!opt.headless) std::cerr << "citydrive: no window in this build yet; running headless\n";
    const long long frames = opt.frames >= 0 ? opt.frames : 600;
    for (long long i = 0; i < frames && !cd::AppServices::QuitRequested(); ++i)
        world.Frame(opt.frameDt);
    world.Quit();
    std::cout << "ran " << frames << " frames of scene '" << world.sceneName() << "'\n";
    return 0;
}
