#pragma once
// Options: the command line of the game.
#include <optional>
#include <string>

namespace cd {

struct Options {
    bool headless = false;
    std::string script;            // run this automation script, then exit
    float frameDt = 1.f / 60.f;    // frame length in headless runs (seconds)
    long long frames = -1;         // stop after N frames (-1: run until quit)
    std::string dataDir;           // settings store and logs; empty: the default
    std::optional<unsigned> seed;  // pseudo-random seed
    bool verbose = false;          // echo the development log to standard error
    std::string assetsDir;         // scenes and packaged data; empty: build-time folder
    std::string scene;             // first scene; empty: the game's own start scene
    std::string screenshot;        // write a PNG of the window after `frames` frames
    bool bench = false;            // print frame-time figures and peak memory at exit
    bool fullscreen = false;
    int windowWidth = 1280;  // points
    int windowHeight = 720;
    float renderScale = 1;  // share of the window's pixels per side the 3D scene is drawn at
    bool window = false;    // open the window for a script too (for `screenshot`)
    bool realtime = false;  // script frames keep pace with the wall clock (to listen)
    std::string autoplay;   // the autopilot plays this level (1..14), "free" or "all"
    int jobs = 0;           // worker processes of --autoplay all; 0: one per core
    std::string replays;    // recordings --autoplay all plays back; empty: the stored ones
    std::string play;       // a person plays this level (1..14) or "free" directly
    std::string record;     // write what was played to this file
    std::string replay;     // play this recording back
    std::string configUrl;  // base URL of the configuration server; empty: built in
};

}  // namespace cd
