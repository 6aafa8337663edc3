/*
 * Turns anchors, pivot, offset, scale and rotation into a size and a matrix, worked out on demand.
 * One static version counter serves all transforms, so a change to one makes every cache stale,
 * including those of its children. Refresh reads the parent through SpaceOf, whose getters refresh
 * the parent first, and so on up to the root. Matrices stay y-up; the flip to y-down output pixels
 * is made only where world points enter or leave.
 */
#include "engine/RectTransform.h"

#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

struct ParentSpace {
    Vec2 min;  // the parent's rectangle in its local units (y-up)
    Vec2 size;
    Affine matrix;  // parent local -> world (y-up)
};

}  // namespace

// The argument is applied first and this map second, so parent.Then(local) takes local points to
// world.
Affine Affine::Then(const Affine& l) const {
    return {a * l.a + c * l.b, b * l.a + d * l.b,        a * l.c + c * l.d,
            b * l.c + d * l.d, a * l.tx + c * l.ty + tx, b * l.tx + d * l.ty + ty};
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};  // a zero scale maps nothing back
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// Local coordinates have their origin at the pivot, so a 200x100 parent with a centred pivot has
// its min at (-100, -50). A root object uses the screen, with its origin at the bottom left.
static ParentSpace SpaceOf(const GameObject& owner) {
    if (const GameObject* parent = owner.Parent()) {
        const RectTransform& pt = parent->GetTransform();
        Vec2 size = pt.Size();
        return {Vec2{-pt.Pivot().x * size.x, -pt.Pivot().y * size.y}, size, pt.WorldMatrix()};
    }
    return {Vec2{0, 0}, owner.GetEngine().ScreenSize(), Affine{}};
}

void RectTransform::Refresh() const {
    // _version starts at 1 and _cachedVersion at 0, so the first call computes.
    if (_cachedVersion == _version) return;
    ParentSpace space = SpaceOf(*_owner);
    Vec2 aMin = space.min + Mul(_anchorMin, space.size);
    Vec2 aMax = space.min + Mul(_anchorMax, space.size);
    // Anchors 0 to 1 in a parent 200 wide with a sizeDelta of -20 give 180; equal anchors give
    // sizeDelta itself.
    _cachedSize = (aMax - aMin) + _sizeDelta;
    Vec2 pos = aMin + Mul(aMax - aMin, _pivot) + _anchoredPosition;
    float rad = _localRotation * std::numbers::pi_v<float> / 180;
    float cs = std::cos(rad), sn = std::sin(rad);
    // Scale acts before rotation, and the translation puts the pivot at pos.
    Affine local{cs * _localScale.x, sn * _localScale.x, -sn * _localScale.y, cs * _localScale.y, pos.x, pos.y};
    _cachedMatrix = space.matrix.Then(local);
    _cachedVersion = _version;
}

void RectTransform::SetSize(Vec2 size) {
    ParentSpace space = SpaceOf(*_owner);
    // Solves the size formula in Refresh for sizeDelta, so the two must change together.
    SetSizeDelta(size - Mul(_anchorMax - _anchorMin, space.size));
}

Vec2 RectTransform::Size() const {
    Refresh();
    return _cachedSize;
}

Rect RectTransform::LocalRect() const {
    Vec2 size = Size();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

const Affine& RectTransform::WorldMatrix() const {
    Refresh();
    return _cachedMatrix;
}

Vec2 RectTransform::LocalToWorld(Vec2 local) const {
    Vec2 w = WorldMatrix().Apply(local);
    return {w.x, _owner->GetEngine().ScreenSize().y - w.y};
}

Vec2 RectTransform::WorldToLocal(Vec2 world) const {
    return WorldMatrix().Inverse().Apply({world.x, _owner->GetEngine().ScreenSize().y - world.y});
}

Vec2 RectTransform::WorldPosition() const { return LocalToWorld({0, 0}); }

void RectTransform::SetWorldPosition(Vec2 position) {
    ParentSpace space = SpaceOf(*_owner);
    Vec2 target = space.matrix.Inverse().Apply({position.x, _owner->GetEngine().ScreenSize().y - position.y});
    Vec2 aMin = space.min + Mul(_anchorMin, space.size);
    Vec2 aMax = space.min + Mul(_anchorMax, space.size);
    // Solves the pos formula in Refresh for the anchored position, after taking the target into
    // the parent's units.
    SetAnchoredPosition(target - (aMin + Mul(aMax - aMin, _pivot)));
}

Vec2 RectTransform::WorldScale() const {
    const Affine& m = WorldMatrix();
    // The lengths of the matrix's two columns, so a mirrored axis still gives a positive scale.
    return {std::hypot(m.a, m.b), std::hypot(m.c, m.d)};
}

float RectTransform::WorldRotation() const {
    const Affine& m = WorldMatrix();
    return std::atan2(m.b, m.a) * 180 / std::numbers::pi_v<float>;
}

Rect RectTransform::WorldRect() const {
    Vec2 p = WorldPosition();
    Vec2 s = WorldScale();
    Vec2 size = Size();
    float w = size.x * s.x, h = size.y * s.y;
    // The pivot is measured from the bottom but y grows downwards: with h 100, pivot.y 0.25 and
    // p.y 300, the top is at 225.
    return {p.x - _pivot.x * w, p.y - (1 - _pivot.y) * h, w, h};
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const { return LocalRect().Contains(WorldToLocal(world)); }

}  // namespace engine
