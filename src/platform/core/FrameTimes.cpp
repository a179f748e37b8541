#include "platform/core/FrameTimes.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {
constexpr double kLowest = 1e-6;  // seconds at the bottom of the first bucket
constexpr double kGrowth = 1.01;  // each bucket is 1 % wider than the one before
constexpr size_t kBuckets = 1852; // up to 100 s: ln(1e8) / ln(1.01)

size_t BucketOf(double seconds) {
    if (!(seconds > kLowest)) return 0;
    double i = std::log(seconds / kLowest) / std::log(kGrowth);
    return std::min(static_cast<size_t>(i), kBuckets - 1);
}
// The middle of a bucket (geometric), the value a percentile in it reads as.
double ValueOf(size_t bucket) {
    return kLowest * std::pow(kGrowth, static_cast<double>(bucket) + 0.5);
}
} // namespace

FrameTimes::FrameTimes() : buckets_(kBuckets, 0) {
}

void FrameTimes::Add(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return;
    ++buckets_[BucketOf(seconds)];
    ++count_;
    sum_ += seconds;
    max_ = std::max(max_, seconds);
}

void FrameTimes::Clear() {
    std::fill(buckets_.begin(), buckets_.end(), 0u);
    count_ = 0;
    sum_ = max_ = 0;
}

double FrameTimes::PercentileSeconds(double p) const {
    if (count_ == 0) return 0;
    double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(count_));
    size_t need = std::max<size_t>(1, static_cast<size_t>(rank)), seen = 0;
    for (size_t i = 0; i < kBuckets; ++i) {
        seen += buckets_[i];
        if (seen >= need) return i + 1 == kBuckets ? max_ : std::min(ValueOf(i), max_);
    }
    return max_;
}

std::string FrameTimes::Summary() const {
    char b[160];
    std::snprintf(b, sizeof b, "mean %.2f ms, p50 %.2f ms, p95 %.2f ms, p99 %.2f ms, max %.2f ms",
                  meanSeconds() * 1e3, PercentileSeconds(50) * 1e3, PercentileSeconds(95) * 1e3,
                  PercentileSeconds(99) * 1e3, maxSeconds() * 1e3);
    return b;
}

} // namespace platform
