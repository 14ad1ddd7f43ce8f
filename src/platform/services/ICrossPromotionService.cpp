// The installed cross-promotion service, or the absent one.
#include "platform/services/ICrossPromotionService.h"

#include "platform/registry/Services.h"

namespace Engine {

ICrossPromotionService& ICrossPromotionService::Current() {
    static AbsentCrossPromotionService absent;
    ICrossPromotionService* installed = Services::Current().crossPromotion;
    return installed ? *installed : absent;
}

}  // namespace Engine
