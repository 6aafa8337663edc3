#pragma once

namespace engine {

class GameObject;

// What an object asks for in a layout, per axis (0 = width, 1 = height). A negative value
// means "no opinion"; among the sources on one object the highest priority with an opinion wins.
class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    virtual float MinSize(int) const { return -1; }
    virtual float PreferredSize(int) const { return -1; }
    virtual float FlexibleSize(int) const { return -1; }
    virtual int LayoutPriority() const { return 0; }
};

// Sets rectangles: a size fitter its own, a layout group its children's. Widths are set for
// the whole tree before heights, since wrapped text is only as tall as its width allows.
class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Controllers of their own size run before those of the children on the same object.
    virtual bool ControlsSelf() const { return false; }
};

namespace Layout {

float MinSize(const GameObject& object, int axis);
float PreferredSize(const GameObject& object, int axis);  // never below the min size
float FlexibleSize(const GameObject& object, int axis);
// Whether a child takes part in its parent's layout: active and not set to ignore it.
bool Takes(const GameObject& child);

// Runs every controller under `root`: all widths top-down, then all heights top-down.
void Rebuild(GameObject& root);

}  // namespace Layout
}  // namespace engine
