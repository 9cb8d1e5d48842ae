// Backdrops: a scene's background fills the window whatever its shape, while the canvas
// it frames stays letterboxed, centred, where it was. An axis-aligned quad at least the size
// of the canvas (a background, a dimming veil, a screen's backdrop sliding in) is one; each of
// its sides that reaches the canvas's edge is carried on to the window's, its texture's edge
// texels stretched over what would be bars. Nothing else is drawn outside the canvas.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/engine/render/DrawList.h"
#include "platform/soft/Letterbox.h"
#include "platform/soft/Vertex.h"

namespace soft {

// The four corners of `item` (indices into its list's vertices) when it is a backdrop.
std::optional<std::array<std::uint32_t, 4>> BackdropCorners(const engine::DrawList& list, const engine::DrawItem& item,
                                                            const Letterbox& box);

// Moves a backdrop's corners (in output pixels) out to the window's edges where they reach the
// canvas's, their texture coordinates carried on at the same rate.
void ExtendBackdrop(const Letterbox& box, std::array<Vertex*, 4> corners);

}  // namespace soft
