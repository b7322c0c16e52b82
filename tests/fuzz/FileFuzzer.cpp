// citydrive-fuzz: feeds mutated copies of the game's own files to the scene
// loader and the script runner, and counts what loaded.
//
//   citydrive-fuzz --seed N --count N [--first I] --assets DIR --scripts DIR [--only I]
//
// Input I of a run depends only on the seed and I, so `--only I` replays one
// input (and prints it). A scene, level or prefab input is written over its
// file in a private copy of the assets folder and staged through the file
// that uses it (the scene itself, an include of the level, an instance of
// the prefab with overrides), then discarded. A script input is one to three
// mutated lines of the shipped scripts, run on a small live scene with a
// frame budget. A crash ends the process; an input that runs longer than
// the watchdog allows (in processor time) ends it with status 3 and its number.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameTypes.h"
#include "app/ScriptRunner.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/AppServices.h"
#include "platform/services/DevLog.h"
#include "platform/store/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWatchdogSeconds = 20;
constexpr long long kScriptFrameBudget = 30;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// Words that tend to find faults: numbers at and past the edges of every
// width, deep openers, texts, paths out of the folder, names of the files.
const std::vector<std::string>& Tokens() {
    static const std::vector<std::string> t = {"0",
                                               "-1",
                                               "1e400",
                                               "-1e400",
                                               "1e39",
                                               "1e300",
                                               "4294967296",
                                               "4294967496",
                                               "2147483648",
                                               "-2147483649",
                                               "9223372036854775807",
                                               "9223372036854775808",
                                               "18446744073709551616",
                                               "99999999999999999999",
                                               "0.5",
                                               "-0",
                                               "1e-400",
                                               "NaN",
                                               "inf",
                                               "null",
                                               "true",
                                               "false",
                                               "[",
                                               "]",
                                               "{",
                                               "}",
                                               ",",
                                               ":",
                                               "\"",
                                               "\\",
                                               "\\u0000",
                                               "[[[[[[[[",
                                               "{\"a\":{\"a\":",
                                               "\"..\"",
                                               "\"../x.json\"",
                                               "\"/etc/passwd\"",
                                               "\"prefabs/car.json\"",
                                               "\"prefabs/passenger.json\"",
                                               "\"levels/level_00.json\"",
                                               "\"scenes/GamePlay.json\"",
                                               "\"prefab\"",
                                               "\"include\"",
                                               "\"components\"",
                                               "\"children\"",
                                               "\"component\"",
                                               "\"layer\"",
                                               "\"name\"",
                                               "\x1b[2J",
                                               "\x7f",
                                               "[-1]",
                                               "[99999999999999999999]",
                                               "#",
                                               "wait",
                                               "frames",
                                               "set store CASH",
                                               "expect store CASH ==",
                                               "\n",
                                               "\t"};
    return t;
}

// One to four mutations of `text`, drawn from `rng`.
std::string Mutate(std::string text, std::mt19937_64& rng, const std::vector<std::string>& pool) {
    auto pick = [&](size_t n) { return n ? static_cast<size_t>(rng() % n) : 0; };
    const int rounds = rng() % 2 ? 1 : 2 + static_cast<int>(rng() % 3);
    for (int r = 0; r < rounds; ++r) {
        const size_t at = pick(text.size() + 1);
        switch (rng() % 8) {
            case 0:  // flip a byte
                if (!text.empty()) text[pick(text.size())] ^= static_cast<char>(1 << (rng() % 8));
                break;
            case 1:  // a random byte
                text.insert(at, 1, static_cast<char>(rng() % 256));
                break;
            case 2:  // cut a span
                text.erase(at, 1 + pick(64));
                break;
            case 3: {  // repeat a span
                const std::string span = text.substr(at, 1 + pick(256));
                text.insert(at, span);
                break;
            }
            case 4:
            case 5: {  // a token in place of a number, or anywhere
                const std::string& tok = Tokens()[pick(Tokens().size())];
                size_t n = at;
                while (n < text.size() && (std::isdigit(static_cast<unsigned char>(text[n])) ||
                                           text[n] == '.' || text[n] == '-'))
                    ++n;
                text.replace(at, n - at, tok);
                break;
            }
            case 6: {  // a piece of another file of the corpus
                const std::string& other = pool[pick(pool.size())];
                const size_t from = pick(other.size());
                text.insert(at, other.substr(from, 1 + pick(512)));
                break;
            }
            default: {  // a very deep opener
                const std::string open = rng() % 2 ? "[" : "{\"children\":[";
                std::string deep;
                const int n = 200 + static_cast<int>(rng() % 100000);
                deep.reserve(open.size() * static_cast<size_t>(n));
                for (int i = 0; i < n; ++i)
                    deep += open;
                text.insert(at, deep);
                break;
            }
        }
    }
    return text;
}

// A JSON value that tends to find faults, for structural mutations.
nlohmann::ordered_json OddValue(std::mt19937_64& rng) {
    using J = nlohmann::ordered_json;
    switch (rng() % 16) {
        case 0:
            return J(4294967496ull);
        case 1:
            return J(-2147483649ll);
        case 2:
            return J(18446744073709551615ull);
        case 3:
            return J(1e39);
        case 4:
            return J(-1e300);
        case 5:
            return J(-1);
        case 6:
            return J(0.5);
        case 7:
            return J("../../outside.json");
        case 8:
            return J("/etc/passwd");
        case 9:
            return J("prefabs/car.json");
        case 10:
            return J(nullptr);
        case 11:
            return J::array({1, "a", nullptr});
        case 12:
            return J::object({{"component", 7}});
        case 13:
            return J(true);
        case 14:
            return J("Modes/Mode0/Level08");
        default:
            return J(static_cast<long long>(rng() % 64) - 8);
    }
}

// The text of `doc` after one to three changes of its tree: a value replaced,
// a key dropped, an element repeated, or an entry turned into a prefab or an
// include of one of the files.
std::string MutateTree(nlohmann::ordered_json doc, std::mt19937_64& rng,
                       const std::vector<std::string>& files) {
    const int rounds = 1 + static_cast<int>(rng() % 3);
    for (int r = 0; r < rounds; ++r) {
        nlohmann::ordered_json* node = &doc;
        // Walk down a random path, stopping at random.
        for (int d = 0; d < 40 && (node->is_object() || node->is_array()) && !node->empty(); ++d) {
            if (rng() % 6 == 0) break;
            const size_t i = static_cast<size_t>(rng() % node->size());
            node = node->is_array() ? &(*node)[i]
                                    : &std::next(node->begin(), static_cast<long>(i)).value();
        }
        switch (rng() % 6) {
            case 0:
            case 1:
                *node = OddValue(rng);
                break;
            case 2:
                if (node->is_object() && !node->empty())
                    node->erase(std::next(node->begin(), static_cast<long>(rng() % node->size())));
                break;
            case 3:
                if (node->is_array() && !node->empty())
                    node->push_back((*node)[rng() % node->size()]);
                break;
            case 4:
                if (node->is_object())
                    (*node)[rng() % 2 ? "prefab" : "include"] = files[rng() % files.size()];
                break;
            default:
                if (node->is_object()) (*node)["components"] = OddValue(rng);
                break;
        }
    }
    return doc.dump(rng() % 2 ? 2 : -1);
}

struct Totals {
    long long fileInputs = 0, filesLoaded = 0, scriptInputs = 0, scriptsRan = 0;
    double slowestMs = 0;
    long long slowestInput = -1;
};

}  // namespace

int main(int argc, char** argv) {
    unsigned long long seed = 1;
    long long count = 1000, only = -1, firstInput = 0;
    std::string assets, scripts;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--seed")
            seed = std::stoull(v);
        else if (k == "--count")
            count = std::stoll(v);
        else if (k == "--first")
            firstInput = std::stoll(v);
        else if (k == "--only")
            only = std::stoll(v);
        else if (k == "--assets")
            assets = v;
        else if (k == "--scripts")
            scripts = v;
        else {
            std::cerr << "citydrive-fuzz: unknown option " << k << "\n";
            return 2;
        }
    }
    if (assets.empty() || scripts.empty()) {
        std::cerr << "usage: citydrive-fuzz --seed N --count N --assets DIR --scripts DIR "
                     "[--only I]\n";
        return 2;
    }

    // 1. A private copy of the assets folder, and the two corpora.
    // Memory-backed when there is such a folder: every input writes a file.
    const fs::path scratch =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path work = scratch / ("citydrive-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::copy(assets, work, fs::copy_options::recursive);
    std::vector<std::string> files, texts;
    for (const char* sub : {"scenes", "levels", "prefabs"})
        for (auto& e : fs::directory_iterator(work / sub))
            if (e.path().extension() == ".json") {
                files.push_back(std::string(sub) + "/" + e.path().filename().string());
                texts.push_back(ReadAll(e.path()));
            }
    std::sort(files.begin(), files.end());
    texts.clear();
    for (auto& f : files)
        texts.push_back(ReadAll(work / f));
    std::vector<nlohmann::ordered_json> trees;
    for (auto& text : texts)
        trees.push_back(nlohmann::ordered_json::parse(text));
    std::vector<std::string> lines, scriptTexts;
    std::vector<fs::path> scriptFiles;
    for (auto& e : fs::directory_iterator(scripts))
        if (e.path().extension() == ".script") scriptFiles.push_back(e.path());
    std::sort(scriptFiles.begin(), scriptFiles.end());
    for (auto& p : scriptFiles) {
        scriptTexts.push_back(ReadAll(p));
        std::istringstream in(scriptTexts.back());
        for (std::string l; std::getline(in, l);)
            if (!l.empty() && l[0] != '#') lines.push_back(l);
    }

    // 2. The game's types, a world on the copy, and a store in memory.
    cd::DevLog::SetEcho(false);
    cd::RegisterAllTypes();
    cd::SettingsStore::SetCurrent(cd::SettingsStore::OpenInMemory());
    cd::World world;
    cd::PhysicsWorld physics(world);
    world.SetAssetsDir(work.string());
    const std::string scriptScene = R"({"scene":"Fuzz","objects":[
        {"name":"HUD","components":[{"component":"Canvas"}],"children":[
          {"name":"Label","components":[{"component":"Text","text":"89"}]},
          {"name":"Go","components":[{"component":"Button"}]}]},
        {"prefab":"prefabs/car.json","name":"Car"}]})";

    WriteAll(work / "scenes" / "Fuzz.json", scriptScene);

    std::atomic<long long> current{-1};
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        // Processor time, not wall time: a busy machine makes inputs slow, not
        // endless.
        long long seen = -2;
        std::clock_t since = std::clock();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const long long now = current;
            if (now != seen) {
                seen = now;
                since = std::clock();
            } else if (std::clock() - since > kWatchdogSeconds * CLOCKS_PER_SEC) {
                std::printf("fuzz: input %lld hangs (seed %llu); replay with --only %lld\n", now,
                            seed, now);
                std::fflush(stdout);
                std::_Exit(3);
            }
        }
    });

    // 3. The inputs.
    Totals t;
    const auto start = std::chrono::steady_clock::now();
    const long long first = only >= 0 ? only : firstInput,
                    end = only >= 0 ? only + 1 : firstInput + count;
    for (long long i = first; i < end; ++i) {
        current = i;
        std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + static_cast<unsigned long long>(i));
        const auto t0 = std::chrono::steady_clock::now();
        cd::DevLog::Clear();
        cd::Time::Reset();
        if (rng() % 4 != 0) {
            // A scene, level or prefab file.
            const size_t k = static_cast<size_t>(rng() % files.size());
            const std::string& name = files[k];
            // Half the inputs keep valid JSON and reach the field decoders.
            const std::string input =
                rng() % 2 ? MutateTree(trees[k], rng, files) : Mutate(texts[k], rng, texts);
            if (only >= 0) std::cout << "file " << name << ":\n" << input << "\n";
            WriteAll(work / name, input);
            std::string wrapper;
            if (name.rfind("levels/", 0) == 0)
                wrapper = R"({"objects":[{"include":")" + name + R"("}]})";
            else if (name.rfind("prefabs/", 0) == 0)
                wrapper = R"({"objects":[{"prefab":")" + name +
                          R"(","name":"Fuzzed","layer":2,"children":[{"name":"Added"}]}]})";
            cd::SceneLoader loader(world);
            const auto staged =
                wrapper.empty() ? loader.StageScene(name) : loader.StageText(wrapper, "fuzz.json");
            if (staged) {
                ++t.filesLoaded;
                world.DiscardStaged(staged->roots);
            } else if (loader.lastError().empty()) {
                std::printf("fuzz: input %lld refused without a line\n", i);
                return 1;
            }
            if (only >= 0) std::cout << (staged ? "loaded" : loader.lastError()) << "\n";
            WriteAll(work / name, texts[k]);
            ++t.fileInputs;
        } else {
            // One to three mutated script lines on a small live scene.
            std::string input;
            const int n = 1 + static_cast<int>(rng() % 3);
            for (int l = 0; l < n; ++l)
                input +=
                    Mutate(lines[static_cast<size_t>(rng() % lines.size())], rng, scriptTexts) +
                    "\n";
            if (only >= 0) std::cout << "script:\n" << input << "\n";
            // Each script starts on a fresh copy of the small scene, so that an
            // input replays alone as it ran in the sequence.
            if (!world.LoadSceneNow("Fuzz")) {
                std::printf("fuzz: the script scene does not load\n");
                return 1;
            }
            std::ostringstream out, err;
            cd::ScriptRunner runner(world, {}, 0.02f, out, err);
            runner.LimitFrames(kScriptFrameBudget);
            const int code = runner.RunText(input, "fuzz.script");
            if (code == 0) ++t.scriptsRan;
            if (code == 2 && err.str().find("fuzz.script:") != 0) {
                std::printf("fuzz: input %lld malformed without FILE:LINE: %s\n", i,
                            err.str().c_str());
                return 1;
            }
            if (only >= 0) std::cout << "status " << code << " " << err.str() << "\n";
            cd::AppServices::ClearQuitRequest();
            cd::AppServices::ClearOpenedURLs();
            ++t.scriptInputs;
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        if (ms > t.slowestMs) t.slowestMs = ms, t.slowestInput = i;
    }
    done = true;
    watchdog.join();
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "fuzz: seed %llu, %lld inputs in %.1f s: %lld scene/level/prefab files (%lld loaded), "
        "%lld scripts (%lld ran to the end); 0 crashes, 0 hangs; slowest input %lld took %.0f "
        "ms\n",
        seed, end - first, secs, t.fileInputs, t.filesLoaded, t.scriptInputs, t.scriptsRan,
        t.slowestInput, t.slowestMs);
    world.Quit();
    fs::remove_all(work);
    return 0;
}
