#pragma once
// PcmClip: a sound held in memory as mono float samples in [-1, 1].
#include <string>
#include <vector>

namespace cd {

struct PcmClip {
    std::string name;
    int sampleRate = 44100;  // samples per second
    bool loop = false;       // written to loop seamlessly (music)
    std::vector<float> samples;

    // Length in seconds.
    double Length() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

}  // namespace cd
