/*
 * Keeps the figures of each frame in plain lists and boils them down to percentiles, an average
 * rate and a text report. Recording only appends; sorting waits until a percentile is asked for
 * and works on a copy, so the lists stay in recording order. Times arrive in seconds and are held
 * in milliseconds.
 */
#include "platform/render/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace cd {

void FrameStats::Add(double frameSeconds, double cpuSeconds) {
    frames_.push_back(frameSeconds * 1000.0);
    cpu_.push_back(cpuSeconds * 1000.0);
}

// Empties the per-frame lists only; the two first-frame figures keep their values.
void FrameStats::Clear() {
    frames_.clear();
    cpu_.clear();
    triangles_.clear();
    instances_.clear();
}

void FrameStats::AddDrawn(long long triangles, int instances) {
    triangles_.push_back(static_cast<double>(triangles));
    instances_.push_back(static_cast<double>(instances));
}

// Takes the list by value because it sorts it. With 10 values, percentile 95 gives rank ceil(9.5)
// = 10, the largest, and 50 gives rank 5, the lower of the two middle ones.
double FrameStats::Percentile(std::vector<double> values, double percentile) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    double p = std::clamp(percentile, 0.0, 100.0) / 100.0;
    auto rank = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size())));
    // Ranks count from 1; percentile 0 gives rank 0, which must not wrap below the first index.
    return values[rank == 0 ? 0 : rank - 1];
}

double FrameStats::FramePercentileMs(double percentile) const {
    return Percentile(frames_, percentile);
}
double FrameStats::CpuPercentileMs(double percentile) const {
    return Percentile(cpu_, percentile);
}

double FrameStats::AverageFps() const {
    double total = std::accumulate(frames_.begin(), frames_.end(), 0.0);
    // Dividing by total time weights slow frames by their length: 120 frames over 2000 ms give 60.
    return total > 0 ? static_cast<double>(frames_.size()) * 1000.0 / total : 0.0;
}

size_t FrameStats::PeakMemoryBytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<size_t>(usage.ru_maxrss) * 1024;  // Linux reports kilobytes
}

std::string FrameStats::Report() const {
    char text[768];
    std::snprintf(text, sizeof text,
                  "frames: %zu\n"
                  "frame time median: %.3f ms\n"
                  "frame time p95: %.3f ms\n"
                  "frame time p99: %.3f ms\n"
                  "frames per second: %.1f\n"
                  "frame build cpu median: %.3f ms\n"
                  "frame build cpu p99: %.3f ms\n"
                  "peak memory: %.1f MiB\n"
                  "first frame after exec: %.1f ms\n"
                  "first scene frame after exec: %.1f ms\n"
                  "triangles per frame median: %.0f\n"
                  "instances per frame median: %.0f\n",
                  frames_.size(), FramePercentileMs(50), FramePercentileMs(95),
                  FramePercentileMs(99), AverageFps(), CpuPercentileMs(50), CpuPercentileMs(99),
                  static_cast<double>(PeakMemoryBytes()) / (1024.0 * 1024.0), firstFrameMs_,
                  firstSceneFrameMs_, Percentile(triangles_, 50), Percentile(instances_, 50));
    return text;
}

}  // namespace cd
