#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/display_types.h"

namespace engine {

class ImageButton;

// A touch goes down on a button, or is released inside it.
enum class ButtonPhase { Began, Ended };

inline const char* phaseName(ButtonPhase p) { return p == ButtonPhase::Began ? "began" : "ended"; }

struct ButtonEvent {
  ButtonPhase phase = ButtonPhase::Began;
  ImageButton* target = nullptr;
  TouchEvent touch;
  const char* phaseName() const { return engine::phaseName(phase); }
};

struct ImageButtonOptions {
  double left = 0, top = 0, width = 0, height = 0;
  std::string upImage, downImage;
  std::string id;
  std::string label;
  double labelSize = 14;
  std::function<bool(const ButtonEvent&)> onEvent;
};

// The engine's image button: "began" when a touch goes down on it, "ended" when that touch
// is released inside it; a release outside reports nothing. The pressed image shows while
// its touch is inside.
class ImageButton : public Group {
 public:
  ImageButton(Engine& engine, ImageButtonOptions options);
  const char* typeName() const override { return "group"; }
  const std::string& id() const { return options_.id; }
  // The words written over the button ("" when it has none).
  const std::string& label() const { return options_.label; }
  void setLabel(const std::string& text);
  bool pressed() const { return over_ && over_->isVisible; }
  // Builds the images; called once by the engine's factory.
  void build();

 private:
  bool onTouch(TouchEvent& e);
  bool inside(double x, double y) const;
  ImageButtonOptions options_;
  std::shared_ptr<Image> default_, over_;
  std::shared_ptr<Text> label_;
};

}  // namespace engine
