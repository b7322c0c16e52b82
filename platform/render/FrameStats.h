#pragma once
// FrameStats: frame times of a run and the peak memory, for --bench.
#include <cstddef>
#include <string>
#include <vector>

namespace cd {

class FrameStats {
  public:
    // Records one frame: `frameSeconds` from one frame start to the next,
    // `cpuSeconds` the part spent building it (before waiting or presenting).
    void Add(double frameSeconds, double cpuSeconds);
    void Clear();
    // Records what one frame drew (all cameras together).
    void AddDrawn(long long triangles, int instances);
    // Milliseconds from exec to the first presented frame (ExecClock.h): the
    // launch card when one was shown, else the first frame of a scene.
    void SetFirstFrameMs(double ms) { firstFrameMs_ = ms; }
    double firstFrameMs() const { return firstFrameMs_; }
    // Milliseconds from exec to the first frame drawn from a scene.
    void SetFirstSceneFrameMs(double ms) { firstSceneFrameMs_ = ms; }
    double firstSceneFrameMs() const { return firstSceneFrameMs_; }
    size_t count() const { return frames_.size(); }

    // Percentile (0..100) of the recorded frame times in milliseconds, by the
    // nearest-rank rule; 0 with no frames.
    double FramePercentileMs(double percentile) const;
    double CpuPercentileMs(double percentile) const;
    // Frames per second over the whole run (count / total time).
    double AverageFps() const;

    // Peak resident memory of the process in bytes (0 when unknown).
    static size_t PeakMemoryBytes();
    // The --bench report, one figure per line.
    std::string Report() const;

  private:
    static double Percentile(std::vector<double> values, double percentile);
    std::vector<double> frames_;
    std::vector<double> cpu_;
    double firstFrameMs_ = -1;
    double firstSceneFrameMs_ = -1;
    std::vector<double> triangles_;
    std::vector<double> instances_;
};

}  // namespace cd
