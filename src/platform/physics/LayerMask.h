#pragma once
#include <cstdint>

namespace platform {

// A set of layers (0 to 31) that a query, a ray or a pick looks at. Made from layer numbers, never from
// raw bits at call sites: LayerMask::Of(9), LayerMask::Of(9) | LayerMask::Of(10), LayerMask::Everything().
class LayerMask {
public:
    constexpr LayerMask() = default; // no layer

    static constexpr LayerMask Everything() { return FromBits(~uint32_t{0}); }
    // The mask of one layer; a layer outside 0..31 gives the empty mask.
    static constexpr LayerMask Of(int layer) {
        return layer >= 0 && layer < 32 ? FromBits(uint32_t{1} << layer) : LayerMask{};
    }
    static constexpr LayerMask FromBits(uint32_t bits) {
        LayerMask m;
        m.bits_ = bits;
        return m;
    }

    constexpr bool Contains(int layer) const { return (Of(layer).bits_ & bits_) != 0; }
    constexpr bool IsEmpty() const { return bits_ == 0; }
    constexpr uint32_t bits() const { return bits_; }

    constexpr LayerMask operator|(LayerMask o) const { return FromBits(bits_ | o.bits_); }
    constexpr LayerMask operator&(LayerMask o) const { return FromBits(bits_ & o.bits_); }
    constexpr LayerMask operator~() const { return FromBits(~bits_); }
    constexpr bool operator==(const LayerMask&) const = default;

private:
    uint32_t bits_ = 0;
};

} // namespace platform
