// UI picture sizing.
#include "platform/ui/Image.h"

#include <string>
#include <vector>

#include "platform/objects/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/World.h"

namespace Engine {

void Image::SetNativeSize() {
    if (!sprite) return;
    if (RectTransform* rt = object().GetComponent<RectTransform>()) {
        // Equal anchors leave an empty anchor box, so sizeDelta alone is the size. Stretched over
        // a 400-wide parent, a 128-wide sprite would otherwise come out 528 wide.
        rt->anchorMax = rt->anchorMin;
        rt->sizeDelta = sprite.pixelSize();
    }
}

void PreparePicturesUnder(const Object& root) {
    std::vector<Image*> images;
    root.GetComponentsInChildren(images, true);
    std::vector<std::string> names;
    for (const Image* image : images)
        if (image->sprite && !image->sprite.name().empty()) names.push_back(image->sprite.name());
    // The world is reached through an image, so an empty list asks for nothing.
    if (!images.empty()) images.front()->world().PreparePictures(names);
}

}  // namespace Engine
