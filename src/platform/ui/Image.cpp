// UI picture sizing.
#include "platform/ui/Image.h"

#include "platform/objects/Object.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

// Collapses the anchors to one point so the parent's size drops out and sizeDelta alone sets the
// size.
void Image::SetNativeSize() {
    if (!sprite) return;
    if (RectTransform* rt = object().GetComponent<RectTransform>()) {
        rt->anchorMax = rt->anchorMin;
        rt->sizeDelta = sprite.pixelSize();
    }
}

}  // namespace Engine
