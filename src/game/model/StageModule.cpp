// Stage record: cached size and the one-line text form.
#include "game/model/StageModule.h"

#include <cmath>

#include "platform/json/Json.h"

namespace Game {

// Derives the side length from the number of target entries (36 give 6) and keeps it, so the
// solution must be filled before the first call to size(), and renders the record as JSON text.
int StageModule::size() const {
    if (_size > 0) return _size;
    _size = static_cast<int>(std::sqrt(static_cast<float>(solution.size())));
    return _size;
}

std::string ToText(const StageModule& stage) {
    Engine::Json steps = Engine::Json::array();
    for (const HintStepModule& step : stage.steps) {
        steps.push_back(
            {{"direction", step.direction}, {"positions", step.positions}, {"row", step.row}, {"column", step.column}});
    }
    const Engine::Json record = {
        {"colors", stage.colors}, {"solution", stage.solution}, {"start", stage.start}, {"steps", steps}};
    return record.dump();
}

}  // namespace Game
