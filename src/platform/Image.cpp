// UI picture sizing.
#include "platform/Image.h"

#include "platform/Object.h"
#include "platform/RectTransform.h"

namespace Engine {

void Image::SetNativeSize() {
    if (!sprite) return;
    if (RectTransform* rt = object().GetComponent<RectTransform>()) {
        // With both anchors equal, sizeDelta is the whole size; on stretched anchors it would add
        // to the parent's span.
        rt->anchorMax = rt->anchorMin;
        rt->sizeDelta = sprite.pixelSize();
    }
}

}  // namespace Engine
