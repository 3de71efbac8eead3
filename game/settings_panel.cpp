#include "game/settings_panel.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"
#include "game/channel_plan.h"
#include "game/content_frame.h"
#include "game/game.h"
#include "game/player_settings_file.h"

namespace game {
namespace {

constexpr const char* kLong = "images/interface/setting-long.png";
constexpr const char* kWide = "images/interface/setting-wide.png";
constexpr const char* kSquare = "images/interface/setting-square.png";

// The left column: the sound and the switches, one row each. Rows stand far enough apart for
// each cell to take touches on a thumb-sized area of its own (kMinHitSize tall, with a unit to
// spare between neighbours), so the six rows fill the height down to the bottom buttons.
constexpr double kLeftLabelX = 16, kMinusX = 150, kValueX = 192, kPlusX = 234, kSwitchX = 192;
constexpr double kFirstRowY = 54, kRowStep = kMinHitSize + 1;
constexpr double kLabelSize = 12;
// The right column: an action a row, its key and its pad button; the headers above the rows.
constexpr double kActionLabelX = 254, kKeyX = 366, kPadX = 440, kHeaderY = 31;
constexpr double kCellW = 64, kCellH = 30, kLongW = 170, kActionLabelSize = 11;
constexpr double kTitleY = 18, kBottomY = 300;

struct ActionRow {
  const char* action;
  const char* label;
  const char* defaultKey;
  const char* defaultPad;
};
constexpr ActionRow kActionRows[] = {
    {"left", "TURN LEFT", "left", "dpleft"}, {"right", "TURN RIGHT", "right", "dpright"},
    {"thrust", "THRUST", "up", "b"},         {"fire", "FIRE", "space", "a"},
    {"pause", "PAUSE", "p", "start"},
};

struct SwitchRow {
  const char* id;
  const char* label;
  std::optional<bool> PlayerSettings::*field;
};
constexpr SwitchRow kSwitchRows[] = {
    {"haptics", "VIBRATION", &PlayerSettings::haptics},
    {"reduceMotion", "REDUCE MOTION", &PlayerSettings::reduceMotion},
    {"edgeControls", "EDGE CONTROLS", &PlayerSettings::edgeControls},
    {"leftHanded", "LEFT-HANDED", &PlayerSettings::leftHanded},
};

const ActionRow* rowOf(const std::string& action) {
  for (const auto& r : kActionRows)
    if (action == r.action) return &r;
  return nullptr;
}

std::string shown(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

std::string percent(int v) { return std::to_string(v) + "%"; }

// Whether the switch is on as the game plays it now.
bool switchOn(const Game& g, const SwitchRow& row) {
  const PlayerSettings& p = g.playerSettings;
  if (row.field == &PlayerSettings::reduceMotion) return reduceMotionOn(g);
  if (row.field == &PlayerSettings::haptics) return p.hapticsOn();
  return (p.*row.field).value_or(false);
}

}  // namespace

std::string boundKeyName(const Game& g, const std::string& action) {
  if (auto k = g.playerSettings.keyFor(action)) return *k;
  const ActionRow* row = rowOf(action);
  return row ? row->defaultKey : "";
}

std::string boundPadName(const Game& g, const std::string& action) {
  if (auto b = g.playerSettings.padFor(action)) return *b;
  const ActionRow* row = rowOf(action);
  return row ? row->defaultPad : "";
}

SettingsPanel::SettingsPanel(Game& g) : g_(g) { build(); }

SettingsPanel::~SettingsPanel() = default;

void SettingsPanel::build() {
  auto& eng = g_.eng();
  group_ = eng.addGroup(eng.stage());
  group_->setTag("myName", "settingsPanel");
  // A dark veil over the screen and its bands: every touch stops here.
  auto veil = eng.addRect(*group_, kCentreX, kCentreY, kContentWidth * 2, kContentHeight * 2);
  veil->fillColor = {4, 8, 24, 255};
  veil->alpha = 0.95;
  veil->addTouchListener([this](engine::TouchEvent& e) {
    // A tap beside the rows gives up waiting for a new key.
    if (e.phase == engine::TouchPhase::Began && !awaiting_.empty()) {
      awaiting_.clear();
      refresh();
    }
    return true;
  });

  title_ = addLabel("SETTINGS", kCentreX, kTitleY, 20, false);

  double y = kFirstRowY;
  for (const char* which : {"music", "effects"}) {
    const std::string id = which;
    addLabel(id == "music" ? "MUSIC" : "EFFECTS", kLeftLabelX, y, kLabelSize, true);
    addButton(id + "Down", "-", kSquare, kCellH, kCellH, kMinusX, y, 18,
              &SettingsPanel::stepVolume);
    (id == "music" ? musicValue_ : effectsValue_) =
        eng.addText(*group_, "", kValueX, y, "ui-regular", 12);
    addButton(id + "Up", "+", kSquare, kCellH, kCellH, kPlusX, y, 18, &SettingsPanel::stepVolume);
    y += kRowStep;
  }
  for (const auto& row : kSwitchRows) {
    addLabel(row.label, kLeftLabelX, y, kLabelSize, true);
    addButton(row.id, "", kWide, kCellW, kCellH, kSwitchX, y, 13, &SettingsPanel::flip);
    y += kRowStep;
  }

  addLabel("KEY", kKeyX, kHeaderY, 11, false);
  addLabel("PAD", kPadX, kHeaderY, 11, false);
  y = kFirstRowY;
  for (const auto& row : kActionRows) {
    addLabel(row.label, kActionLabelX, y, kActionLabelSize, true);
    addButton(std::string("key-") + row.action, "", kWide, kCellW, kCellH, kKeyX, y, 11,
              &SettingsPanel::startRebind);
    addButton(std::string("pad-") + row.action, "", kWide, kCellW, kCellH, kPadX, y, 11,
              &SettingsPanel::startRebind);
    y += kRowStep;
  }

  // The row waiting for its key or pad button says so where the title stands.
  prompt_ = eng.addText(*group_, "", kCentreX, kTitleY, "ui-regular", 14);
  addButton("reset", "RESET TO DEFAULTS", kLong, kLongW, kCellH, kCentreX - 95, kBottomY, 12,
            &SettingsPanel::reset);
  addButton("back", "BACK", kLong, kLongW, kCellH, kCentreX + 95, kBottomY, 12,
            &SettingsPanel::back);
  refresh();
}

void SettingsPanel::addButton(const std::string& id, const char* label, const char* image, double w,
                              double h, double x, double y, double labelSize,
                              void (SettingsPanel::*onRelease)(const std::string& id)) {
  std::string down = image;
  down.insert(down.size() - 4, "-down");
  engine::ImageButtonOptions o;
  o.left = x - w / 2;
  o.top = y - h / 2;
  o.width = w;
  o.height = h;
  o.upImage = image;
  o.downImage = down;
  // A cell drawn smaller than a thumb takes touches on kMinHitSize around its middle.
  const double growX = std::max(0.0, (kMinHitSize - w) / 2);
  const double growY = std::max(0.0, (kMinHitSize - h) / 2);
  o.hitMargins = {growX, growY, growX, growY};
  o.id = id;
  o.label = *label ? label : " ";  // a label to rewrite later
  o.labelSize = labelSize;
  o.onEvent = [this, id, onRelease](const engine::ButtonEvent& e) {
    if (e.phase == engine::ButtonPhase::Ended) (this->*onRelease)(id);
    return true;
  };
  auto button = g_.eng().addImageButton(*group_, std::move(o));
  focus_.add(button);
  buttons_[id] = std::move(button);
}

std::shared_ptr<engine::Text> SettingsPanel::addLabel(const std::string& text, double x, double y,
                                                      double size, bool left) {
  auto t = g_.eng().addText(*group_, text, x, y, left ? "ui-regular" : "space age", size);
  if (left) t->anchorX = 0;
  return t;
}

std::shared_ptr<engine::ImageButton> SettingsPanel::button(const std::string& id) const {
  auto it = buttons_.find(id);
  return it == buttons_.end() ? nullptr : it->second;
}

void SettingsPanel::refresh() {
  const PlayerSettings& p = g_.playerSettings;
  musicValue_->setText(percent(p.music()));
  effectsValue_->setText(percent(p.effects()));
  for (const auto& row : kSwitchRows) button(row.id)->setLabel(switchOn(g_, row) ? "ON" : "OFF");
  std::string prompt;
  for (const auto& row : kActionRows) {
    const std::string keyId = std::string("key-") + row.action;
    const std::string padId = std::string("pad-") + row.action;
    button(keyId)->setLabel(awaiting_ == keyId ? "..." : shown(boundKeyName(g_, row.action)));
    button(padId)->setLabel(awaiting_ == padId ? "..." : shown(boundPadName(g_, row.action)));
    if (awaiting_ == keyId) prompt = std::string("PRESS THE NEW KEY FOR ") + row.label;
    if (awaiting_ == padId) prompt = std::string("PRESS THE NEW PAD BUTTON FOR ") + row.label;
  }
  prompt_->setText(prompt);
  title_->isVisible = prompt.empty();
}

void SettingsPanel::changed() {
  savePlayerSettings(g_);
  refresh();
}

void SettingsPanel::stepVolume(const std::string& id) {
  awaiting_.clear();
  const bool music = id.rfind("music", 0) == 0;
  const bool up = id.size() > 2 && id.compare(id.size() - 2, 2, "Up") == 0;
  std::optional<int>& field =
      music ? g_.playerSettings.musicVolume : g_.playerSettings.effectsVolume;
  const int now = music ? g_.playerSettings.music() : g_.playerSettings.effects();
  // From a value between two steps (written by hand), the next step in that direction.
  const int step = PlayerSettings::kVolumeStep;
  int next = up ? (now / step + 1) * step : ((now + step - 1) / step - 1) * step;
  field = std::clamp(next, 0, PlayerSettings::kMaxVolume);
  playCue(g_, Cue::ButtonClick);
  changed();
}

void SettingsPanel::flip(const std::string& id) {
  awaiting_.clear();
  for (const auto& row : kSwitchRows)
    if (id == row.id) g_.playerSettings.*row.field = !switchOn(g_, row);
  playCue(g_, Cue::ButtonClick);
  changed();
}

void SettingsPanel::startRebind(const std::string& id) {
  // A second tap on the waiting row gives up.
  awaiting_ = awaiting_ == id ? "" : id;
  refresh();
}

// Binds the name to the action; an action that had it takes this action's old one, so every
// action keeps one key and one pad button of its own.
void SettingsPanel::rebind(const std::string& action, bool pad, const std::string& name) {
  auto& table = pad ? g_.playerSettings.pad : g_.playerSettings.keys;
  auto boundName = [&](const std::string& a) {
    return pad ? boundPadName(g_, a) : boundKeyName(g_, a);
  };
  const std::string old = boundName(action);
  for (const auto& row : kActionRows)
    if (row.action != action && boundName(row.action) == name) table[row.action] = old;
  table[action] = name;
  changed();
}

void SettingsPanel::reset(const std::string&) {
  awaiting_.clear();
  g_.playerSettings.resetToDefaults();
  playCue(g_, Cue::ButtonClick);
  changed();
}

// The last thing the panel does: it is gone when this returns.
void SettingsPanel::back(const std::string&) {
  playCue(g_, Cue::ButtonClick);
  closeSettings(g_);
}

bool SettingsPanel::onDevice(const engine::DeviceEvent& e) {
  using Kind = engine::DeviceEvent::Kind;
  if (e.kind == Kind::PadConnected || e.kind == Kind::PadDisconnected) return false;
  const bool waitingKey = awaiting_.rfind("key-", 0) == 0;
  const bool waitingPad = awaiting_.rfind("pad-", 0) == 0;
  if (e.kind == Kind::Key && e.down && waitingKey) {
    const char* name = engine::keyName(e.key);
    // Fullscreen stays on its key; a key without a name cannot be written down.
    if (e.key != engine::Key::F11 && name && *name) {
      const std::string action = awaiting_.substr(4);
      awaiting_.clear();
      rebind(action, false, name);
    }
    return true;
  }
  if (e.kind == Kind::PadButton && e.down && waitingPad) {
    const char* name = engine::padButtonName(e.button);
    if (name && *name) {
      const std::string action = awaiting_.substr(4);
      awaiting_.clear();
      rebind(action, true, name);
    }
    return true;
  }
  const bool backKey = e.kind == Kind::Key && e.down && e.key == engine::Key::Escape;
  const bool backPad = e.kind == Kind::PadButton && e.down && e.button == engine::PadButton::B;
  if (backKey || backPad) {
    if (!awaiting_.empty()) {
      awaiting_.clear();
      refresh();
      return true;
    }
    back("back");
    return true;
  }
  // Everything else moves and presses the ring over the panel's own buttons; what the ring
  // does not take stops here too, so nothing underneath moves.
  g_.focus.handle(e);
  return true;
}

void openSettings(Game& g) {
  if (g.settingsPanel) return;
  g.settingsPanel = std::make_unique<SettingsPanel>(g);
}

void closeSettings(Game& g) { g.settingsPanel.reset(); }

}  // namespace game
