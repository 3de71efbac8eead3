#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/display_object.h"

namespace fx {

// The look of one burst of debris.
struct DebrisLook {
  std::string texture;  // a small chip, drawn at each piece's size
  int pieces = 10;
  double sizeMin = 2, sizeMax = 5;       // content units
  double speedMin = 40, speedMax = 110;  // units a second at the start; each slows to rest
  double lifeMinMs = 450, lifeMaxMs = 650;
  std::vector<engine::Color> tints;  // taken in turn, one per piece (white when empty)
};

// Chips flying out from the burst's place (its x and y), slowing to rest and fading out over
// their lives. Each piece's path follows from the time since the burst was made, so it needs no
// work per frame and holds still while the engine's clock stands. The pieces are unturned copies
// of one small picture, the cheapest thing the software renderer draws.
class DebrisBurst : public engine::DisplayObject {
 public:
  // The seed makes the pieces' directions, speeds, sizes and lives.
  DebrisBurst(engine::Engine& engine, const DebrisLook& look, uint64_t seed);
  const char* typeName() const override { return "particles"; }
  // Pieces still showing.
  size_t count() const;
  void draw(engine::RenderContext& ctx, const engine::Transform& world,
            double parentAlpha) override;
  bool hitTest(double, double) const override { return false; }

  struct Piece {
    double vx, vy;  // units a second at the start
    double size;
    double lifeMs;
    engine::Color tint;
  };
  const std::vector<Piece>& pieces() const { return pieces_; }
  // Where a piece is and how opaque, at an age within its life (offset from the burst's place).
  static void at(const Piece& p, double ageMs, double& dx, double& dy, double& opacity);

 private:
  double ageMs() const;
  std::string texture_;
  std::vector<Piece> pieces_;
  double bornMs_;
};

}  // namespace fx
