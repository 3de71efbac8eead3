// Layer library anchor: keeps the target valid while the layer is small.
namespace ads {
int layerAnchor() { return 0; }
}  // namespace ads
