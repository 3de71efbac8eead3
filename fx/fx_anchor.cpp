// Layer library anchor: keeps the target valid while the layer is small.
namespace fx {
int layerAnchor() { return 0; }
}  // namespace fx
