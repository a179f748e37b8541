#pragma once
#include <array>
#include <cstddef>

namespace platform {

// Chooses the world's render scale from measured frame times. The world is drawn at full size while the
// frames keep to their budget; when they do not, the next smaller scale is tried, and kept only while it
// measures clearly faster to draw than the one above (on a software rasterizer the stretch of a smaller
// world can cost more than it saves). A scale that did not pay is tried again after a while, as the scene
// changes; a smaller scale gives way to a larger one once the frame would fit at it with room to spare.
class RenderScaleChooser {
public:
    static constexpr std::array<float, 3> kScales{1.0f, 0.75f, 0.5f};
    // Frames measured before each decision.
    static constexpr int kWindow = 30;

    float scale() const { return kScales[current_]; }
    // One drawn frame: the seconds its drawing and presenting took, the seconds of the whole frame, and
    // the frame's budget (1 / the target rate).
    void Frame(double drawSeconds, double frameSeconds, double budgetSeconds);

private:
    struct Level {
        double draw = 0;    // mean drawing seconds when last measured
        bool known = false; // measured at all
        int resting = 0;    // windows before it may be tried again
    };
    // The scale after a window that measured these means.
    size_t Next(double draw, double frame, double budget);

    std::array<Level, kScales.size()> levels_{};
    size_t current_ = 0;
    int windowsHere_ = 0; // at the current scale
    int frames_ = 0;
    double drawSum_ = 0, frameSum_ = 0;
};

} // namespace platform
