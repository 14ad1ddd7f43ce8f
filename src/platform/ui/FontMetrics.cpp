// Installed font metrics and the headless approximation.
#include "platform/ui/FontMetrics.h"

#include "platform/registry/Services.h"

namespace Engine {
namespace {

// UTF-8 code points: every byte that is not a continuation byte starts one.
int CodePoints(std::string_view text) {
    int n = 0;
    for (const char ch : text)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

const FontMetrics& FontMetrics::Current() {
    static const ApproximateFontMetrics approximation;
    const FontMetrics* installed = Services::Current().fonts;
    return installed ? *installed : approximation;
}

float ApproximateFontMetrics::LineWidth(std::string_view line, float fontSize, bool bold, std::string_view) const {
    return static_cast<float>(CodePoints(line)) * fontSize * (bold ? 0.65f : 0.6f);
}

float ApproximateFontMetrics::LineHeight(float fontSize, std::string_view) const { return fontSize * 1.17f; }

}  // namespace Engine
