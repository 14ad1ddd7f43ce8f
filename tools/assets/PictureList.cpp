// Joins the picture groups into the one ordered catalogue.
#include "Pictures.h"

namespace Assets {

std::vector<PictureJob> AllPictures() {
    std::vector<PictureJob> all;
    for (auto group :
         {TilePictures(), IconPictures(), UiPictures(), BrandPictures(), HintPictures(), HouseAdPictures()})
        for (auto& job : group) all.push_back(std::move(job));
    return all;
}

}  // namespace Assets
