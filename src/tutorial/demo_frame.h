#pragma once
// The looping demonstration of a tutorial topic: a 5 x 4 board of pieces in a frame, a hand that
// taps, paths that link, glow and fall away, the topic's obstacle reacting, the refill and the
// reset. It is a film, not a game: a fixed script repeated forever as one action on the frame,
// so stopping the frame's actions stops the script and every pass keeps the same rhythm.
//
// Pieces are numbered 0 to 19, row by row from the top left. The refill moves sprites, so after a
// move piece i no longer sits in cell i; the script names pieces (sprites), and the frame keeps
// which piece is in which cell for the refill.

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace tutorial {

inline constexpr int kDemoCols = 5;
inline constexpr int kDemoRows = 4;
inline constexpr int kDemoPieces = kDemoCols * kDemoRows;
inline constexpr float kDemoPitch = 76;
// Height just above the top row where cleared pieces wait for the refill.
inline constexpr float kDemoParkY = 353;
// Where the hand (and spent rocket halves) wait when not in use.
inline constexpr engine::Vec2 kDemoParkingPoint{100000, 100000};

// Where piece (or cell) i starts, in the frame's space.
engine::Vec2 DemoHome(int i);

class DemoFrame : public engine::Sprite {
  public:
    // Builds the frame, the hand and the board for `topic` (0 to 6, or 10 for the general
    // tutorial) and starts the script. `text` is the popup's text label, which the general
    // tutorial rewrites as it goes (may be null).
    static std::unique_ptr<DemoFrame> Create(int topic, engine::Label* text, std::uint32_t seed);

    int Topic() const { return topic_; }
    const std::vector<engine::Sprite*>& Pieces() const { return pieces_; }
    const std::vector<engine::Vec2>& HomePositions() const { return homes_; }
    const std::vector<engine::Sprite*>& GrassList() const { return grass_; }
    engine::Sprite* Hand() const { return hand_; }
    engine::Sprite* BulbBox() const { return bulbBox_; }
    const std::array<engine::Sprite*, 4>& Bulbs() const { return bulbs_; }
    // The cell piece i occupies now (-1 while it waits above the board).
    int CellOf(int piece) const { return cellOf_[static_cast<std::size_t>(piece)]; }
    // The length of one pass of the script, in seconds.
    float PassSeconds() const { return passSeconds_; }

  private:
    DemoFrame() = default;

    struct Chain {
        int piece;
        int colour;
        float rotation;  // < 0: keep the dealt rotation
    };
    struct Move {
        std::vector<int> path;
        int colour;
        int handOn;
        std::function<void()> effect;  // at 1.5 s of the move
    };

    void BuildBoard();
    void BuildObstacleTopic();
    void BuildGeneralTopic();

    // --- board state ---
    void ResetPieces();
    void SetChain(int piece, int colour, float rotation);
    void SetObstacle(int piece, const std::string& picture, int kind);
    void FillOthersRandomly(const std::vector<int>& named);
    void ApplyObstacleLayout();
    void ApplyGeneralLayout(bool rocketPhase);
    void ResetBulbBox();

    // --- script pieces ---
    void PointHand(int piece);
    // Link and clear of a path; `keep` is the piece that stays in its cell as a booster (-1: none).
    void createChain(const std::vector<int>& path, int colour, int keep = -1);
    void Park(int piece);       // hidden at once, waits above its column
    void ParkLater(int piece);  // leaves its cell now; the caller's animation hides it
    void Refill();
    void Burst(int piece, const char* pieceA, const char* pieceB);
    void CrackEgg(int piece, const char* picture);
    void FreeChick(int piece);
    void PutOutBulb(int bulb);
    void CollectGrass(int grass);
    void SendLetter(int piece);
    void KnockOut(int piece);
    void BecomeBooster(int piece, const char* picture, int kind);
    void TriggerFan();
    void FanBlast();
    void TriggerRocket();
    void TriggerBomb();
    void BombBlast();
    engine::Vec2 GoalCorner() const;
    void SetText(const char* text);
    int RandomInt(int lo, int hi);

    int topic_ = 0;
    engine::Label* text_ = nullptr;
    std::mt19937 random_;
    float passSeconds_ = 0;

    std::vector<engine::Sprite*> pieces_;
    std::vector<engine::Vec2> homes_;
    std::vector<float> dealtRotation_;
    std::vector<engine::Sprite*> grass_;
    engine::Sprite* hand_ = nullptr;
    engine::Sprite* bulbBox_ = nullptr;
    std::array<engine::Sprite*, 4> bulbs_{};

    std::array<int, kDemoPieces> cellOf_{};
    std::array<int, kDemoPieces> pieceAt_{};
    std::array<bool, kDemoPieces> fixed_{};  // cells under the bulb box: nothing falls through them
    std::vector<int> parked_;                // in the order they left the board
};

}  // namespace tutorial
