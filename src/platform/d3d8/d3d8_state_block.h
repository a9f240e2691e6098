#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A state block: render and texture-stage states with the values it applies. A block
// recorded between BeginStateBlock and EndStateBlock holds the states set meanwhile;
// a pixel-state block holds the depth, blend, alpha-test, stencil, fog, dither, shade
// and fill states and every stage state. Capturing reads the device's values again.
class CStateBlock {
public:
    static constexpr uint32_t kRenderState = ~0u;  // the stage of a render-state entry

    struct t_entry {
        uint32_t stage;  // kRenderState, or the texture stage
        uint32_t state;
        uint32_t value;
    };

    // Adds the state, or gives it the new value when the block holds it already.
    void Record(uint32_t stage, uint32_t state, uint32_t value);

    std::vector<t_entry> &Entries() { return m_entries; }

private:
    std::vector<t_entry> m_entries;
};

}  // namespace platform
