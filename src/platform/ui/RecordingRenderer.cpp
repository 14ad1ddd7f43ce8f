// Recording renderer: the last frame's items, with lookups for tests.
#include "platform/ui/RecordingRenderer.h"

#include <algorithm>

namespace Engine {

// Collects draw items in one buffer while the lookups read another, and swaps the two when a frame
// ends. A frame is Begin, then Draw for each item, then End. Until End the lookups still see the
// previous frame's items, although the screen size and background already change in Begin.
// Pointers from the Find methods point into the finished buffer, so use them before the next End.
void RecordingRenderer::Begin(Vec2 screenSize, Color background) {
    _count = 0;
    _screen = screenSize;
    _background = background;
}

void RecordingRenderer::Draw(const DrawItem& item) {
    // Overwrites kept items, so their strings keep their capacity from frame to frame.
    if (_count < _building.size())
        _building[_count] = item;
    else
        _building.push_back(item);
    ++_count;
}

void RecordingRenderer::End() {
    // Drops leftovers of a longer earlier frame: with 5 kept items and 3 drawn, the last two would
    // otherwise appear in this frame.
    _building.resize(_count);
    _frame.swap(_building);
    ++_frames;
}

const DrawItem* RecordingRenderer::FindPicture(std::string_view picture) const {
    const int i = IndexOfPicture(picture);
    return i < 0 ? nullptr : &_frame[static_cast<size_t>(i)];
}

const DrawItem* RecordingRenderer::FindText(std::string_view text) const {
    const int i = IndexOfText(text);
    return i < 0 ? nullptr : &_frame[static_cast<size_t>(i)];
}

const DrawItem* RecordingRenderer::FindSource(const Component& source) const {
    for (const DrawItem& item : _frame)
        if (item.source == &source) return &item;
    return nullptr;
}

int RecordingRenderer::CountPicture(std::string_view picture) const {
    return static_cast<int>(
        std::count_if(_frame.begin(), _frame.end(), [&](const DrawItem& d) { return d.picture == picture; }));
}

int RecordingRenderer::IndexOfPicture(std::string_view picture) const {
    for (size_t i = 0; i < _frame.size(); ++i)
        if (_frame[i].picture == picture) return static_cast<int>(i);
    return -1;
}

int RecordingRenderer::IndexOfText(std::string_view text) const {
    for (size_t i = 0; i < _frame.size(); ++i)
        if (_frame[i].kind == DrawKind::Text && _frame[i].text == text) return static_cast<int>(i);
    return -1;
}

}  // namespace Engine
