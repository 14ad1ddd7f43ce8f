// Reply records of the score back-end; members are named as the back-end names them in its JSON replies.
#pragma once

#include <string>
#include <vector>

namespace Korvo {

// One level score: level, score, stars.
struct BEMScore {
    int l = 0;
    int s = 0;
    int x = 0;
};

struct BEMScoresResponse {
    std::vector<BEMScore> result;
};

// One entry of a best-score table: player id, social-account id, name, score.
struct BEMBestScore {
    std::string p;
    std::string f;
    std::string n;
    int s = 0;

    int Score() const { return s; }
};

struct BEMBestScoreResponse {
    std::vector<BEMBestScore> result;
};

}  // namespace Korvo
