#pragma once
// The popup layer's drawing order. A full-screen popup lifts the layer over the lobby's
// counters while it is shown; whatever hides or closes it (its close, a popup above, closing
// every popup, a scene switch) puts the layer back.
namespace popup_layer {

inline constexpr int liftedOrder = 100;

void Lift();
void Restore();
int CurrentOrder();  // -1 without the layer

}  // namespace popup_layer
