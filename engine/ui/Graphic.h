#pragma once
#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/RenderContext.h"
#include "engine/ui/Sprite.h"

namespace engine {

// Something the UI draws in its object's rectangle: a colour, a tint from the selectable that
// drives it, and whether it takes pointer hits.
class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Alpha() const { return _color.a / 255.0f; }
    void SetAlpha(float alpha);

    // Multiplied into the colour; a Button or Toggle sets it for its state.
    Color StateTint() const { return _stateTint; }
    void SetStateTint(Color tint) { _stateTint = tint; }

    bool raycastTarget = true;
    // True when the world point falls on this graphic (its rectangle, rotation included).
    virtual bool HitTest(Vec2 worldPoint) const;

    // The colour a draw call gets: colour x state tint x the group alpha of the context.
    Color DrawColor(const RenderContext& ctx) const;

protected:
    // Draws texels `src` of a texture into `dst` (world pixels, unrotated), turned with the
    // object around its pivot.
    void DrawTexture(RenderContext& ctx, int texture, Rect src, Rect dst, Color tint) const;

private:
    Color _color;
    Color _stateTint;
};

Color Multiply(Color a, Color b);

}  // namespace engine
