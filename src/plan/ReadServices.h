// What the plan reader needs from higher layers, as small interfaces so that
// the plan module stays free of GUI code: measuring a font on the screen,
// choosing a replacement picture, and loading pictures into the picture cache.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "plan/ElementRec.h"

namespace krvvu {

class Plan;
class Prompter;

struct FontQuery {
    std::string face;
    int32_t size = 8;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

class FontMeasurer {
public:
    virtual ~FontMeasurer() = default;
    // Character height of the font on the screen, in pixels (positive).
    virtual int CharHeightPixels(const FontQuery& font) const = 0;
};

// Used when no screen is at hand: the character height of a font of that
// point size on a 96-dpi screen.
class NominalFontMeasurer : public FontMeasurer {
public:
    int CharHeightPixels(const FontQuery& font) const override;
};

class PictureChooser {
public:
    virtual ~PictureChooser() = default;
    // Asks the person for a picture file; nothing when they decline.
    virtual std::optional<QString> ChoosePicture(const QString& startFolder, const QString& fileName) = 0;
};

class PicturePreloader {
public:
    virtual ~PicturePreloader() = default;
    // Loads the picture into the cache; the slot, or -1 when it did not load.
    virtual int32_t Preload(const ElementRec& image) = 0;
};

class PlanMover {
public:
    virtual ~PlanMover() = default;
    // Moves every element of the plan so that the minimum corner of its
    // extent, measured as drawn at the zoom divisor given, lands on `corner`.
    virtual void MoveExtentTo(Plan& plan, PlanPoint corner, int32_t zoomDivisor) = 0;
};

// Everything ReadPlan consults besides the file. Settings arrive as values.
struct PlanReadEnv {
    Prompter* prompter = nullptr;  // required
    const FontMeasurer* fonts = nullptr;  // nullptr: NominalFontMeasurer
    PictureChooser* chooser = nullptr;    // nullptr: the person is never asked
    PicturePreloader* preloader = nullptr;  // nullptr: no picture cache yet
    PlanMover* mover = nullptr;             // nullptr: a converted DOS plan stays where its file put it
    bool checkReadonly = true;        // "Check Readonly Attribute" (with convertOnDisk only)
    // The window's open: an older plan file is converted in place (the
    // original kept as ".bk") and a DOS plan gets its ".dos" copy. Off for
    // every other read, which then writes nothing beside the plan.
    bool convertOnDisk = false;
    // Where pictures packed with a zip-packed plan are unpacked (a folder of
    // our cache); empty: they are not unpacked.
    QString packedPictureCache;
    bool keepImagesInMemory = true;   // "Keep Bitmap Images in Memory"
    int32_t referenceZoom = 32;       // plan units per inch: 32 USA, 25 metric
    QString* currentFileName = nullptr;  // the viewer's; cleared on some failures
    PlanPoint* viewOrigin = nullptr;     // the viewer's; takes the saved origin
};

}  // namespace krvvu
