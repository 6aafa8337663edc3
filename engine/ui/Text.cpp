/*
 * Breaks a string into lines, measures them and draws them aligned in the object's box. LayOut
 * does the breaking in layout units for a given font size and scale; Fitted picks the size and
 * caches the result, which rendering, Lines and ResolvedSize share. The preferred sizes call
 * LayOut directly, so they ignore best fit and the cache. Measuring needs a renderer, set through
 * SetMeasureRenderer or taken from the first render; until then layouts have no lines.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"

namespace engine {

namespace {

// One pointer shared by all texts, not owned here.
Renderer* measureRenderer = nullptr;
constexpr float slack = 0.01f;  // measures are floats; a line exactly as wide as the box fits

}  // namespace

void Text::SetMeasureRenderer(Renderer* renderer) { measureRenderer = renderer; }

float Text::MeasureScale() const {
    float s = GetTransform().WorldScale().y;
    // A text scaled to zero would make LayOut divide by zero, so it is measured at 1.
    return s > 0 ? s : 1;
}

// The scale of the root the text hangs under: its canvas, as the canvas scaler sets it.
float Text::CanvasScale() const {
    const GameObject* root = &GetGameObject();
    while (root->Parent()) root = root->Parent();
    float s = root->GetTransform().WorldScale().y;
    return s > 0 ? s : 1;
}

Text::Block Text::LayOut(float size, float maxWidth, float scale) const {
    Block block;
    block.size = size;
    if (!measureRenderer || text.empty()) return block;
    TextStyle style{font, size * scale, GetColor(), outlineWidth * scale, outlineColor};
    auto measure = [&](std::string_view s) {
        Vec2 m = measureRenderer->MeasureText(style, s);
        // Glyphs are measured at their drawn size and scaled back: size 20 at scale 1.5 is
        // measured at 30, and a result of 150 pixels becomes 100 units.
        return Vec2{m.x / scale, m.y / scale};
    };
    auto push = [&](std::string line) {
        // An empty line takes its height from a space but counts as zero wide, so blank lines keep
        // their room without affecting alignment.
        Vec2 m = measure(line.empty() ? std::string_view(" ") : std::string_view(line));
        float width = line.empty() ? 0 : m.x;
        block.lineHeight = std::max(block.lineHeight, m.y);
        block.width = std::max(block.width, width);
        block.lines.push_back({std::move(line), width});
    };
    std::size_t start = 0;
    // The test includes the end of the text, so a trailing newline adds an empty last line: "a\n"
    // gives "a" and "".
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view paragraph(text.data() + start, end - start);
        if (!wrap || maxWidth == std::numeric_limits<float>::infinity()) {
            push(std::string(paragraph));
        } else {
            // Greedy: as many words on a line as fit; a word wider than the box gets a line of its own.
            std::string line;
            std::size_t pos = 0;
            while (pos <= paragraph.size()) {
                std::size_t space = paragraph.find(' ', pos);
                if (space == std::string_view::npos) space = paragraph.size();
                std::string_view word = paragraph.substr(pos, space - pos);
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                // The first word is taken unmeasured; otherwise a word wider than the box would
                // push empty lines before it.
                if (line.empty() || measure(candidate).x <= maxWidth + slack) {
                    line = std::move(candidate);
                } else {
                    push(std::move(line));
                    line = std::string(word);
                }
                pos = space + 1;
            }
            push(std::move(line));
        }
        start = end + 1;
    }
    auto n = static_cast<float>(block.lines.size());
    // Spacing applies between lines only: three lines of height 20 at spacing 1.5 take 20 * (1 + 2
    // * 1.5) = 80.
    block.height = n == 0 ? 0 : block.lineHeight * (1 + (n - 1) * lineSpacing);
    return block;
}

const Text::Block& Text::Fitted(float scale) const {
    Vec2 box = GetTransform().Size();
    // A new field that affects line breaks or sizes must join this key, or the text keeps a stale
    // layout.
    Key key{text, font, fontSize, minSize, maxSize, lineSpacing, outlineWidth, box.x, box.y, scale, wrap, bestFit};
    if (_cached && key == _key) return _block;
    float maxWidth = wrap ? box.x : std::numeric_limits<float>::infinity();
    if (!bestFit) {
        _block = LayOut(fontSize, maxWidth, scale);
    } else {
        auto fits = [&](const Block& b) {
            if (b.height > box.y + slack) return false;
            // Needed besides the height, as a single long word can stick out of the box even when
            // wrapping.
            return std::all_of(b.lines.begin(), b.lines.end(), [&](const Line& l) { return l.width <= box.x + slack; });
        };
        float low = std::ceil(std::max(1.0f, minSize));
        float size = std::floor(maxSize);
        _block = LayOut(size, maxWidth, scale);
        // Tries whole sizes downwards: limits of 10 and 14 try 14, 13 and so on, and 10 is kept
        // even if it does not fit.
        while (size > low && !fits(_block)) {
            size -= 1;
            _block = LayOut(size, maxWidth, scale);
        }
    }
    _key = std::move(key);
    // A block made without a renderer is empty, so it is not kept and the next call lays out
    // again.
    _cached = measureRenderer != nullptr;
    return _block;
}

float Text::PreferredWidth() const {
    return LayOut(fontSize, std::numeric_limits<float>::infinity(), MeasureScale()).width;
}

float Text::PreferredHeight() const {
    // The height depends on the current width when wrapping, so the width has to be settled before
    // this is asked.
    float width = GetTransform().Size().x;
    return LayOut(fontSize, wrap ? width : std::numeric_limits<float>::infinity(), MeasureScale()).height;
}

float Text::ResolvedSize() const { return Fitted(MeasureScale()).size; }

std::vector<std::string> Text::Lines() const {
    std::vector<std::string> out;
    for (const Line& l : Fitted(MeasureScale()).lines) out.push_back(l.text);
    return out;
}

// While its scale moves (a popup growing in, a pulsing label) a text keeps its layout at its
// canvas's scale and has those runs stretched, instead of being laid out and rasterised again at
// every step; once still it is laid out at its exact scale, so it rests crisp.
void Text::OnRender(RenderContext& ctx) {
    if (measureRenderer != &ctx.renderer) {
        measureRenderer = &ctx.renderer;
        _cached = false;
    }
    const RectTransform& t = GetTransform();
    Vec2 scale = t.WorldScale();
    const bool moving = _drawnScale >= 0 && scale.y != _drawnScale;
    // Recorded before the early returns, so a popup that was at scale 0 counts as moving in its
    // first visible frame.
    _drawnScale = scale.y;
    if (text.empty() || scale.x <= 0 || scale.y <= 0) return;  // scaled to nothing, nothing shows
    Color color = DrawColor(ctx);
    if (color.a == 0) return;
    const float layoutScale = moving ? CanvasScale() : scale.y;
    const Block& block = Fitted(layoutScale);
    Rect r = t.WorldRect();
    Vec2 box = t.Size();
    Color outline = ctx.Tint(outlineColor);
    // The outline fades with the text: an alpha of 200 under a text alpha of 128 becomes 100.
    outline.a = static_cast<std::uint8_t>(outline.a * color.a / 255);
    // The last value stretches the runs to the real scale: laid out at 2 and shown at 1, it is
    // 0.5.
    TextStyle style{font, block.size * layoutScale, color, outlineWidth * layoutScale, outline, scale.y / layoutScale};
    float alignX = AlignmentOnAxis(alignment, 0), alignY = AlignmentOnAxis(alignment, 1);
    // Text taller than its box makes this negative, so it sticks out according to its alignment.
    float top = (box.y - block.height) * alignY;
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        const Line& line = block.lines[i];
        float y = top + static_cast<float>(i) * block.lineHeight * lineSpacing;
        float x = (box.x - line.width) * alignX;
        if (!line.text.empty()) ctx.renderer.DrawText(style, line.text, {r.x + x * scale.x, r.y + y * scale.y});
    }
}

}  // namespace engine
