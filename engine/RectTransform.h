#pragma once
#include <cstdint>

#include "engine/Geometry.h"

namespace engine {

class GameObject;

// 2-D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine Then(const Affine& local) const;  // this * local
    Affine Inverse() const;
};

// Layout of one object inside its parent's rectangle. Local values use y-up coordinates:
// anchors (0,0) are the parent's bottom-left corner, a positive anchoredPosition.y moves up,
// localRotation turns counter-clockwise in degrees. World values are output pixels with the
// origin at the top-left and y growing downwards (as Rect and the Renderer use).
class RectTransform {
public:
    explicit RectTransform(GameObject& owner) : _owner(&owner) {}

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    Vec2 LocalScale() const { return _localScale; }
    float LocalRotation() const { return _localRotation; }

    void SetAnchorMin(Vec2 v) {
        _anchorMin = v;
        Touch();
    }
    void SetAnchorMax(Vec2 v) {
        _anchorMax = v;
        Touch();
    }
    void SetAnchors(Vec2 min, Vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
        Touch();
    }
    void SetPivot(Vec2 v) {
        _pivot = v;
        Touch();
    }
    void SetAnchoredPosition(Vec2 v) {
        _anchoredPosition = v;
        Touch();
    }
    void SetSizeDelta(Vec2 v) {
        _sizeDelta = v;
        Touch();
    }
    void SetLocalScale(Vec2 v) {
        _localScale = v;
        Touch();
    }
    void SetLocalScale(float s) { SetLocalScale(Vec2{s, s}); }
    void SetLocalRotation(float degrees) {
        _localRotation = degrees;
        Touch();
    }
    // Sets sizeDelta so that the computed size becomes `size` with the current anchors.
    void SetSize(Vec2 size);

    // Computed size in local units and the local rectangle around the pivot (y-up).
    Vec2 Size() const;
    Rect LocalRect() const;

    // World placement in output pixels (y-down). WorldRect is the scaled box before rotation;
    // draw it turned by WorldRotation() around the pivot (the Renderer wants clockwise degrees,
    // so pass -WorldRotation()).
    Rect WorldRect() const;
    Vec2 WorldPosition() const;  // the pivot point
    void SetWorldPosition(Vec2 position);
    Vec2 WorldScale() const;
    float WorldRotation() const;
    Vec2 WorldToLocal(Vec2 world) const;  // into local units around the pivot, y-up
    Vec2 LocalToWorld(Vec2 local) const;
    bool ContainsWorldPoint(Vec2 world) const;

    // Local-to-world map into y-up world space (origin at the bottom-left of the output).
    const Affine& WorldMatrix() const;

    // Bumped by every change that can move any rectangle; caches compare against it, and a
    // layout pass can skip a frame in which it has not changed.
    static void Invalidate() { ++_version; }
    static std::uint64_t Version() { return _version; }

private:
    void Touch() { Invalidate(); }
    void Refresh() const;

    GameObject* _owner;
    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition;
    Vec2 _sizeDelta{100, 100};
    Vec2 _localScale{1, 1};
    float _localRotation = 0;

    mutable std::uint64_t _cachedVersion = 0;
    mutable Vec2 _cachedSize;
    mutable Affine _cachedMatrix;

    static inline std::uint64_t _version = 1;
};

}  // namespace engine
