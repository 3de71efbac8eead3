// Layer library anchor: keeps the target valid while the layer is small.
namespace kit {
int layerAnchor() { return 0; }
}  // namespace kit
