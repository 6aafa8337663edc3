/*
 * Pushes the object's world rectangle as a clip before its children draw and pops it after them.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/GameObject.h"
#include "engine/RenderContext.h"

namespace engine {

Rect RectMask2D::ClipRect() const { return GetTransform().WorldRect(); }

void RectMask2D::OnRender(RenderContext& ctx) { ctx.renderer.PushClip(ClipRect()); }

void RectMask2D::OnRenderAfterChildren(RenderContext& ctx) { ctx.renderer.PopClip(); }

}  // namespace engine
