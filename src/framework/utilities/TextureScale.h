// Resizes a texture's pixels by nearest-neighbour or bilinear sampling, rows split over worker threads.
//
// The rows are cut into min(threads, new height) slices; the shared worker pool and the calling thread
// take slices until none is left, then the caller waits for the slices the workers took. Because the
// caller also takes queued slices itself, a call made from a pool worker cannot wait on work stuck
// behind it. The texture is written on the calling thread once every slice is done.
// A new size of 0 or less, or an empty source, is logged and leaves the texture as it was.
#pragma once

#include "framework/utilities/Texture2D.h"

namespace Korvo {

struct TextureScale {
    static void Point(Texture2D& tex, int newWidth, int newHeight);
    static void Bilinear(Texture2D& tex, int newWidth, int newHeight);
    // The same with a chosen number of threads (at least 1); the forms above use the processor count.
    static void Point(Texture2D& tex, int newWidth, int newHeight, int threads);
    static void Bilinear(Texture2D& tex, int newWidth, int newHeight, int threads);
};

}  // namespace Korvo
