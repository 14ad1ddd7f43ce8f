// Text label measurement through the installed font metrics.
#include "platform/ui/Text.h"

#include <algorithm>
#include <string_view>

#include "platform/ui/FontMetrics.h"

namespace Engine {

float Text::preferredWidth() const {
    const FontMetrics& metrics = FontMetrics::Current();
    float widest = 0;
    std::string_view rest = text;
    while (true) {
        const size_t br = rest.find('\n');
        // On the last line `br` is npos and substr takes all that remains.
        widest = std::max(widest, metrics.LineWidth(rest.substr(0, br), fontSize, bold, font));
        if (br == std::string_view::npos) break;
        rest.remove_prefix(br + 1);
    }
    return widest;
}

float Text::drawnFontSize(float width) const {
    if (!shrinkToFit || width <= 0) return fontSize;
    const FontMetrics* metrics = &FontMetrics::Current();
    // The cache is keyed on everything the measurement reads, including which metrics are
    // installed. Its initial fontSize of -1 forces the first measurement for ordinary sizes.
    if (_fit.text != text || _fit.fontSize != fontSize || _fit.width != width || _fit.bold != bold ||
        _fit.font != font || _fit.metrics != metrics) {
        const float wide = preferredWidth();
        // Scales in proportion to the overflow: size 20 with a widest line of 125 in a width of
        // 100 gives 16.
        _fit = {text, fontSize, width, bold, font, metrics, wide > width ? fontSize * width / wide : fontSize};
    }
    return _fit.drawn;
}

float Text::preferredHeight() const {
    if (text.empty()) return 0;
    // A trailing line break counts as one more, empty line.
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    return static_cast<float>(lines) * FontMetrics::Current().LineHeight(fontSize, font);
}

}  // namespace Engine
