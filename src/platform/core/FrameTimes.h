#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Frame times of a run, counted in buckets 1 % wide from 1 µs to 100 s, so a run of any length keeps the
// same small size; percentiles read back to within 1 %.
class FrameTimes {
public:
    FrameTimes();
    void Add(double seconds);
    void Clear();

    size_t count() const { return count_; }
    double meanSeconds() const { return count_ ? sum_ / static_cast<double>(count_) : 0.0; }
    double maxSeconds() const { return max_; }
    // The time that p percent of the frames took at most (nearest rank; 0 with no frames).
    double PercentileSeconds(double p) const;
    // "mean 1.23 ms, p50 1.20 ms, p95 1.80 ms, p99 2.40 ms, max 5.10 ms"
    std::string Summary() const;

private:
    std::vector<uint32_t> buckets_;
    size_t count_ = 0;
    double sum_ = 0, max_ = 0;
};

} // namespace platform
