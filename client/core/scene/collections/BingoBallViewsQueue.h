#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "client/core/rules/models/BingoLetter.h"
#include "client/core/scene/views/BingoBallView.h"
#include "engine/GameObject.h"
#include "engine/base/Handle.h"

namespace Tarsel::Code::Infrastructure::Collections {

// The balls on show in the tube, oldest first, drawn from a fixed pool of ball views.
class BingoBallViewsQueue {
public:
    // Throws std::invalid_argument for a count of 0 or less.
    BingoBallViewsQueue(engine::GameObject& parent, const engine::Template& ballTemplate, int ballsCount,
                        engine::Vec2 appearancePosition);

    void SetSpriteForLetter(Models::BingoLetter letter, const std::string& sprite);
    void SetBBallSprite(const std::string& sprite) { SetSpriteForLetter(Models::BingoLetter::B, sprite); }
    void SetIBallSprite(const std::string& sprite) { SetSpriteForLetter(Models::BingoLetter::I, sprite); }
    void SetNBallSprite(const std::string& sprite) { SetSpriteForLetter(Models::BingoLetter::N, sprite); }
    void SetGBallSprite(const std::string& sprite) { SetSpriteForLetter(Models::BingoLetter::G, sprite); }
    void SetOBallSprite(const std::string& sprite) { SetSpriteForLetter(Models::BingoLetter::O, sprite); }

    // Shows a new ball at the top; the oldest leaves once six are on show.
    // Throws std::runtime_error when every pooled ball is in use.
    void Enqueue(Models::BingoLetter letter, int number);

    std::size_t Count() const { return _ballsQueue.size(); }

    class BingoBallObjectPool {
    public:
        BingoBallObjectPool(engine::GameObject& parent, const engine::Template& ballTemplate, int count);
        Views::BingoBallView& GetFree();
        const std::vector<engine::Handle<Views::BingoBallView>>& Balls() const { return _bingoBallsPool; }

    private:
        std::vector<engine::Handle<Views::BingoBallView>> _bingoBallsPool;
    };

    const BingoBallObjectPool& Pool() const { return _bingoBallObjectPool; }

private:
    BingoBallObjectPool _bingoBallObjectPool;
    int _maxBallsInQueue;
    std::map<Models::BingoLetter, std::string> _bingoLetterToSprite;
    engine::Vec2 _generatedBallAppearancePosition;
    std::deque<engine::Handle<Views::BingoBallView>> _ballsQueue;
};

}  // namespace Tarsel::Code::Infrastructure::Collections
