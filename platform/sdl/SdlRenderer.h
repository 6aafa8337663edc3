#pragma once
#include <SDL_rect.h>

#include <memory>
#include <vector>

#include "base/ErrorOr.h"
#include "engine/Renderer.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/TextureCache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace platform {

// The SDL back end: on a window (hardware accelerated when the machine has it, software
// otherwise) or offscreen on a memory surface, which needs no display at all and draws with
// the same software rasteriser a window without a GPU uses. Software rasterisers blend tinted
// texels far slower than plain ones, so there tints are baked into cached copies instead; and
// offscreen, sprites and text drawn texel for texel are blitted straight onto the target from
// run-length encoded copies, which skip transparent texels and copy opaque ones unblended,
// and scaled or rotated ones are filtered and blended onto it in one pass.
class SdlRenderer final : public engine::Renderer {
public:
    static base::ErrorOr<std::unique_ptr<SdlRenderer>> ForWindow(SDL_Window* window);
    static base::ErrorOr<std::unique_ptr<SdlRenderer>> Offscreen(int width, int height);
    ~SdlRenderer() override;

    bool Accelerated() const { return _accelerated; }
    // A window's pixels are gone once presented; with this on, each frame is copied first.
    // Offscreen, ReadPixels reads the surface itself: call it between frames.
    void SetKeepPixels(bool keep) { _keepPixels = keep; }
    std::size_t CachedTextRuns() const { return _runs.Size(); }

    engine::Vec2 OutputSize() const override;
    int CreateTexture(int width, int height, const std::uint8_t* rgba) override;
    bool RegisterFont(const std::string& name, const std::string& path) override;
    void BeginFrame(engine::Color clear) override;
    void DrawSprite(const engine::SpriteDraw& sprite) override;
    void FillRect(const engine::Rect& rect, engine::Color color) override;
    engine::Vec2 MeasureText(const engine::TextStyle& style, std::string_view utf8) override;
    void DrawText(const engine::TextStyle& style, std::string_view utf8, engine::Vec2 topLeft) override;
    void PushClip(const engine::Rect& rect) override;
    void PopClip() override;
    void EndFrame() override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

    static constexpr std::size_t textRunCapacity = 1024;
    static constexpr std::size_t copyCapacity = 1024;
    static constexpr std::size_t cacheBytes = 64 * 1024 * 1024;  // each cache

private:
    struct Texture {
        SDL_Texture* texture = nullptr;            // none offscreen
        std::shared_ptr<const SoftPixels> pixels;  // software renderers only
    };
    struct Source {
        SDL_Texture* texture;
        const SoftPixels* pixels;
    };

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool accelerated);
    std::shared_ptr<const SoftPixels> KeepPixels(int width, int height, const std::uint8_t* argb, int pitch);
    const TextureCache::Entry* Run(const std::string& font, int pixelSize, int outline, std::string_view utf8);
    void DrawRun(const TextureCache::Entry& run, engine::Color color, engine::Vec2 topLeft, float stretch);
    SDL_Texture* TintedCopy(const SoftPixels& pixels, SDL_Rect& src, engine::Color tint);
    SDL_Surface* EncodedCopy(const SoftPixels& pixels, const SDL_Rect& src, engine::Color tint);
    const std::vector<std::uint32_t>* PremultipliedCopy(const SoftPixels& pixels, const SDL_Rect& src);
    bool TransformToTarget(const SoftPixels& pixels, const SDL_Rect& src, const SDL_FRect& dst, engine::Color tint,
                           float rotationDeg, engine::Vec2 pivot);
    bool BlitToTarget(const Source& source, const SDL_Rect& src, const SDL_FRect& dst, engine::Color tint);
    void Blit(const Source& source, SDL_Rect src, const SDL_FRect& dst, engine::Color tint, float rotationDeg,
              engine::Vec2 pivot);
    void ApplyClip();
    bool ClippedAway() const;

    SDL_Renderer* _renderer;
    SDL_Surface* _surface;  // offscreen target; null on a window
    bool _accelerated;
    bool _keepPixels = false;
    FontLibrary _fonts;
    TextureCache _runs{textRunCapacity, cacheBytes};
    TextureCache _copies{copyCapacity, cacheBytes};  // tinted, run-length encoded and premultiplied
    std::uint64_t _nextSerial = 1;
    std::vector<Texture> _textures;
    std::vector<engine::Rect> _clips;
    std::vector<std::uint8_t> _lastFrame;
    int _lastWidth = 0, _lastHeight = 0;
};

}  // namespace platform
