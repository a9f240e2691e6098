/*
 * BeginStateBlock makes an empty block, and while it exists SetRenderState and
 * SetTextureStageState record into it instead of the device. EndStateBlock moves it into
 * m_stateBlocks. A handle is its slot index plus one, so 0 is never a handle. Capturing copies the
 * device's current numbers into the entries a block already has. Applying replays each entry
 * through the normal Set methods.
 */
#include "platform/d3d8/d3d8_state_block.h"

#include "platform/d3d8/d3d8_device.h"

#include <algorithm>

namespace platform {

namespace {

// The render states of a pixel-state block.
const D3DRENDERSTATETYPE kPixelStates[] = {
    D3DRS_ZENABLE,        D3DRS_ZWRITEENABLE,    D3DRS_ZFUNC,           D3DRS_SRCBLEND,
    D3DRS_DESTBLEND,      D3DRS_ALPHABLENDENABLE, D3DRS_ALPHATESTENABLE, D3DRS_ALPHAREF,
    D3DRS_ALPHAFUNC,      D3DRS_STENCILENABLE,   D3DRS_STENCILFAIL,     D3DRS_STENCILZFAIL,
    D3DRS_STENCILPASS,    D3DRS_STENCILFUNC,     D3DRS_STENCILREF,      D3DRS_STENCILMASK,
    D3DRS_STENCILWRITEMASK, D3DRS_FOGENABLE,     D3DRS_FOGCOLOR,        D3DRS_FOGTABLEMODE,
    D3DRS_FOGSTART,       D3DRS_FOGEND,          D3DRS_FOGDENSITY,      D3DRS_DITHERENABLE,
    D3DRS_SHADEMODE,      D3DRS_FILLMODE,
};

}  // namespace

void CStateBlock::Record(uint32_t stage, uint32_t state, uint32_t value)
{
    // A linear search: a state set twice while recording keeps one entry, at the place of its
    // first set, with the last value.
    auto found = std::find_if(m_entries.begin(), m_entries.end(), [stage, state](const t_entry &entry) {
        return entry.stage == stage && entry.state == state;
    });
    if (found != m_entries.end())
        found->value = value;
    else
        m_entries.push_back({stage, state, value});
}

HRESULT CD3DDevice::BeginStateBlock()
{
    // There is only one recording at a time, and a second Begin fails.
    if (!m_context || m_recording)
        return D3DERR_INVALIDCALL;
    m_recording = std::make_unique<CStateBlock>();
    return D3D_OK;
}

HRESULT CD3DDevice::EndStateBlock(uint32_t *handle)
{
    if (!m_recording)
        return D3DERR_INVALIDCALL;
    *handle = KeepStateBlock(std::move(m_recording));
    return D3D_OK;
}

HRESULT CD3DDevice::CreateStateBlock(D3DSTATEBLOCKTYPE type, uint32_t *handle)
{
    // Only pixel-state blocks can be created.
    if (!m_context || m_recording || type != D3DSBT_PIXELSTATE)
        return D3DERR_INVALIDCALL;
    auto block = std::make_unique<CStateBlock>();
    // The entries start as zeros that only fix which states the block holds; CaptureInto fills in
    // the values below.
    for (D3DRENDERSTATETYPE state : kPixelStates)
        block->Record(CStateBlock::kRenderState, state, 0);
    for (uint32_t stage = 0; stage < kTextureStages; ++stage) {
        for (uint32_t state = 0; state < kStageStateCount; ++state) {
            if (IsStageState(state))
                block->Record(stage, state, 0);
        }
    }
    CaptureInto(block.get());
    *handle = KeepStateBlock(std::move(block));
    return D3D_OK;
}

uint32_t CD3DDevice::KeepStateBlock(std::unique_ptr<CStateBlock> block)
{
    // A deleted block's slot is reused first: after deleting handle 2 of 3, the next block gets
    // handle 2 again.
    auto freeSlot = std::find(m_stateBlocks.begin(), m_stateBlocks.end(), nullptr);
    if (freeSlot == m_stateBlocks.end())
        freeSlot = m_stateBlocks.insert(m_stateBlocks.end(), nullptr);
    *freeSlot = std::move(block);
    return static_cast<uint32_t>(freeSlot - m_stateBlocks.begin()) + 1;
}

CStateBlock *CD3DDevice::FindStateBlock(uint32_t handle)
{
    // Handle 0, a handle past the end, or a deleted slot (whose get() is null) all give null.
    if (handle == 0 || handle > m_stateBlocks.size())
        return nullptr;
    return m_stateBlocks[handle - 1].get();
}

void CD3DDevice::CaptureInto(CStateBlock *block)
{
    for (CStateBlock::t_entry &entry : block->Entries()) {
        entry.value = entry.stage == CStateBlock::kRenderState ? m_renderStates[entry.state]
                                                              : m_stageStates[entry.stage][entry.state];
    }
}

HRESULT CD3DDevice::ApplyStateBlock(uint32_t handle)
{
    CStateBlock *block = FindStateBlock(handle);
    // Refused while recording, since its Set calls would go into the new block.
    if (!block || m_recording)
        return D3DERR_INVALIDCALL;
    // In entry order, each value goes through SetRenderState or SetTextureStageState. GL is
    // updated and stage bits are marked just as for a caller's own calls.
    for (const CStateBlock::t_entry &entry : block->Entries()) {
        if (entry.stage == CStateBlock::kRenderState)
            SetRenderState(static_cast<D3DRENDERSTATETYPE>(entry.state), entry.value);
        else
            SetTextureStageState(entry.stage, static_cast<D3DTEXTURESTAGESTATETYPE>(entry.state), entry.value);
    }
    return D3D_OK;
}

HRESULT CD3DDevice::CaptureStateBlock(uint32_t handle)
{
    CStateBlock *block = FindStateBlock(handle);
    if (!block || m_recording)
        return D3DERR_INVALIDCALL;
    CaptureInto(block);
    return D3D_OK;
}

HRESULT CD3DDevice::DeleteStateBlock(uint32_t handle)
{
    if (!FindStateBlock(handle))
        return D3DERR_INVALIDCALL;
    // The slot is emptied, not erased, so every other handle keeps its index.
    m_stateBlocks[handle - 1].reset();
    return D3D_OK;
}

}  // namespace platform
