// Golden-image checks for drawing tests: a picture drawn by the test is
// compared with a PNG checked in under tests/golden/.
//
// - A missing golden file fails the test, unless KRVVU_UPDATE_GOLDEN=1 is
//   set: then the picture is written as the new golden file (look at it
//   before committing it; it is a claim about what the drawing should be).
// - A mismatch writes NAME.actual.png and NAME.diff.png (differing pixels in
//   red over a faded copy of the golden picture) under KRVVU_TEST_OUTPUT_DIR.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>

#include "draw/canvas/Canvas.h"

namespace krvvu::test {

// How far a picture may stray from its golden file: a pixel differs when one
// of its channels differs by more than `channel`; at most `pixels` may differ.
// Exact by default; text is compared with a small pixel allowance, since
// glyph rasterisation may move single pixels between font engine versions.
struct GoldenTolerance {
    int channel = 0;
    int pixels = 0;
};

// name is a path below the golden folder, such as "canvas/lines.png".
::testing::AssertionResult MatchesGolden(const QImage& actual, const std::string& name, GoldenTolerance tolerance = {});

// Pixels whose channels differ by more than channelTolerance (RGB only); -1 when the sizes differ.
int CountDifferentPixels(const QImage& a, const QImage& b, int channelTolerance = 0);

// The pixel as the canvas's colour value (red in the low byte).
inline ColourRef Pixel(const QImage& img, int x, int y) {
    const QRgb p = img.pixel(x, y);
    return ColourRef(qRed(p)) | ColourRef(qGreen(p)) << 8 | ColourRef(qBlue(p)) << 16;
}

// Runs draw on a white RasterCanvas of that size, and again on a
// RecordingCanvas replayed onto a second white RasterCanvas; fails the
// current test unless both give the same pixels. Returns the direct picture.
QImage DrawBothWays(int width, int height, const std::function<void(Canvas&)>& draw);

}  // namespace krvvu::test
