/*
 * Start makes the pieces as child images, spreads them over the whole area and runs Update once,
 * so they are in place before the first regular update. From then on Update moves them by the
 * frame's time and passes those that fall out to Scatter, which gives them a new column and pace
 * at the top.
 */
#include "client/app/ConfettiDrift.h"

#include <cmath>

#include "client/ui/UiBuild.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/base/Random.h"

namespace {

// The logo's ball colours and gold.
constexpr engine::Color colours[] = {{77, 141, 255, 255}, {255, 90, 110, 255}, {179, 107, 255, 255},
                                     {63, 217, 122, 255}, {255, 178, 63, 255}, {255, 214, 90, 255}};

}  // namespace

void ConfettiDrift::Start() {
    auto& random = engine::Random::Shared();
    for (int i = 0; i < pieces; ++i) {
        const float size = random.Range(0.8f, 1.4f);
        auto& image = ui::AddImage(GetGameObject(), "Confetti", "confetti", {{0.5f, 0.5f}, {}, {16 * size, 10 * size}});
        image.raycastTarget = false;
        image.SetColor(colours[random.Range(0, static_cast<int>(std::size(colours)))]);
        // The zeros only hold the places; Scatter fills them below, once the area has been read.
        _pieces.push_back({&image.GetGameObject(), 0, 0, 0, 0, 0, 0, 0});
    }
    _area = GetTransform().Size();
    for (auto& piece : _pieces) Scatter(piece, true);
    Update();
}

void ConfettiDrift::Scatter(Piece& piece, bool anywhere) {
    auto& random = engine::Random::Shared();
    piece.x = random.Range(-_area.x / 2, _area.x / 2);
    // The widest piece reaches about 13 units from its centre however it is turned, so 20 above
    // the edge hides it.
    piece.y = anywhere ? random.Range(-_area.y / 2, _area.y / 2) : _area.y / 2 + 20;
    piece.fall = random.Range(35.0f, 80.0f);
    piece.spin = random.Range(-120.0f, 120.0f);
    piece.swayWidth = random.Range(10.0f, 34.0f);
    piece.swayRate = random.Range(0.6f, 1.6f);
    piece.phase = random.Range(0.0f, 6.28f);
}

void ConfettiDrift::Update() {
    const float dt = engine::Time::DeltaTime();
    _area = GetTransform().Size();
    for (auto& piece : _pieces) {
        engine::GameObject* object = piece.object.Get();
        if (!object) continue;
        piece.y -= piece.fall * dt;
        piece.phase += piece.swayRate * dt;
        if (piece.y < -_area.y / 2 - 20) Scatter(piece, false);
        auto& rt = object->GetTransform();
        // The sway is added only here, so piece.x stays the middle of the swing.
        rt.SetAnchoredPosition({piece.x + piece.swayWidth * std::sin(piece.phase), piece.y});
        rt.SetLocalRotation(rt.LocalRotation() + piece.spin * dt);
    }
}
