#pragma once
// The renderer of every test and benchmark that needs no window: it records what is drawn and
// uploaded and draws nothing. Include it from a target that links the engine.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Renderer.h"

namespace testkit {

struct DrawCall {
    enum class Kind { Sprite, Fill, Text } kind = Kind::Sprite;
    engine::Rect dst;  // sprite or fill rectangle; text: top-left and measured size
    engine::Rect src;
    engine::Color color;
    float rotation = 0;
    engine::Vec2 pivot;
    std::string text;
    engine::TextStyle style;
    int clipDepth = 0;  // clips pushed when it was drawn
    engine::Rect clip;  // the innermost clip, when there is one
};

// Text measures are fixed: each byte is half the size wide, a line is the size tall.
class FakeRenderer final : public engine::Renderer {
public:
    struct Texture {
        int width, height;
        std::vector<std::uint8_t> rgba;
    };
    // Texture ids start here, unlike any index, so an index used as an id shows.
    static constexpr int kFirstTexture = 100;

    explicit FakeRenderer(engine::Vec2 size = {720, 1280}) : size(size) {}

    engine::Vec2 OutputSize() const override { return size; }
    int CreateTexture(int width, int height, const std::uint8_t* rgba) override {
        textures.push_back({width, height, {rgba, rgba + static_cast<std::size_t>(width) * height * 4}});
        return kFirstTexture + static_cast<int>(textures.size()) - 1;
    }
    bool RegisterFont(const std::string&, const std::string&) override { return true; }
    void BeginFrame(engine::Color) override {
        calls.clear();
        ++frames;
    }
    void DrawSprite(const engine::SpriteDraw& s) override {
        DrawCall& c = Record(DrawCall::Kind::Sprite, s.dst, s.tint);
        c.src = s.src;
        c.rotation = s.rotationDeg;
        c.pivot = s.pivot;
    }
    void FillRect(const engine::Rect& r, engine::Color c) override { Record(DrawCall::Kind::Fill, r, c); }
    engine::Vec2 MeasureText(const engine::TextStyle& style, std::string_view utf8) override {
        return {static_cast<float>(utf8.size()) * style.size * 0.5f, style.size};
    }
    void DrawText(const engine::TextStyle& style, std::string_view utf8, engine::Vec2 topLeft) override {
        engine::Vec2 m = MeasureText(style, utf8) * style.stretch;
        DrawCall& c = Record(DrawCall::Kind::Text, {topLeft.x, topLeft.y, m.x, m.y}, style.color);
        c.text = std::string(utf8);
        c.style = style;
    }
    void PushClip(const engine::Rect& r) override { clips.push_back(r); }
    void PopClip() override { clips.pop_back(); }
    void EndFrame() override { unbalancedClips = static_cast<int>(clips.size()); }
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }

    // The calls of one kind in the frame being drawn or last drawn.
    std::vector<DrawCall> Of(DrawCall::Kind kind) const {
        std::vector<DrawCall> out;
        for (const auto& c : calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }

    engine::Vec2 size;
    // Off for benchmarks: each call is only counted, so the renderer costs the frame nothing.
    bool recording = true;
    long drawn = 0;
    int frames = 0;
    std::vector<Texture> textures;
    std::vector<DrawCall> calls;
    std::vector<engine::Rect> clips;
    int unbalancedClips = 0;

private:
    DrawCall& Record(DrawCall::Kind kind, engine::Rect dst, engine::Color color) {
        ++drawn;
        DrawCall& call = recording ? calls.emplace_back() : _scratch;
        call.kind = kind;
        call.dst = dst;
        call.color = color;
        call.clipDepth = static_cast<int>(clips.size());
        if (!clips.empty()) call.clip = clips.back();
        return call;
    }
    DrawCall _scratch;
};

}  // namespace testkit
