// Layer library anchor: keeps the target valid while the layer is small.
namespace game {
int layerAnchor() { return 0; }
}  // namespace game
