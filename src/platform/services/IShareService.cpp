// The installed share service, or one that shares nothing.
#include "platform/services/IShareService.h"

#include "platform/registry/Services.h"

namespace Engine {
namespace {

class NoShareService final : public IShareService {
  public:
    void ShareText(const std::string&, std::function<void(ShareOutcome)> done) override {
        if (done) done(ShareOutcome::Failed);
    }
};

}  // namespace

IShareService& IShareService::Current() {
    static NoShareService none;
    IShareService* installed = Services::Current().share;
    return installed ? *installed : none;
}

}  // namespace Engine
