// The picture catalogue: each picture's name, pixel size and drawing routine.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Text.h"

namespace Assets {

struct PictureJob {
    std::string name;  // file name without ".png"; the game loads pictures by this name
    int width = 0;
    int height = 0;
    std::function<void(Canvas&, const TextRenderer&)> draw;
};

std::vector<PictureJob> TilePictures();
std::vector<PictureJob> IconPictures();
std::vector<PictureJob> UiPictures();
std::vector<PictureJob> BrandPictures();
std::vector<PictureJob> HouseAdPictures();
// Every picture, in manifest order.
std::vector<PictureJob> AllPictures();

// One tile of colour `colorId` filling a `size` square centred on `centre` (the tile pictures use 128).
void DrawTile(Canvas& canvas, Vec2 centre, float size, int colorId);

}  // namespace Assets
