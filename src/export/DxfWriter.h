// Our own DXF writer: recorded canvas drawings in, an AutoCAD 2000 (AC1015)
// or Release 14 (AC1014) file out. It works as the DXF kits CAD users know:
// a layer "0" exists first, each added layer becomes the current one, a
// loaded recording becomes entities on the current layer, y is mirrored
// about the y origin (the recording's height), and opaque white rectangles
// cut away what lies under them. The file holds a HEADER, CLASSES, TABLES
// (viewport, line types for the pen styles, layers, text style, application,
// dimension style, block records), BLOCKS, ENTITIES and OBJECTS (root
// dictionary, groups, and for version 2000 the layouts), with handles and
// owner handles throughout.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/DxfEntities.h"

namespace krvvu {

enum class DxfVersion : uint8_t {
    R2000,  // "version 2000": AC1015
    R14,    // "version 14": AC1014
};

class DxfWriter {
public:
    explicit DxfWriter(DxfVersion version = DxfVersion::R2000);

    DxfVersion Version() const { return version_; }
    // $MEASUREMENT 1 (metric) or 0 (English); $INSUNITS (version 2000 only)
    // inches in USA mode, unitless in metric mode, where a drawing unit is
    // one pixel at the metric reference zoom (25 mm).
    void SetMetric(bool metric) { metric_ = metric; }
    bool Metric() const { return metric_; }
    void SetCutAwayOpaque(bool on) { cutAway_ = on; }
    // Recorded point (x, y) becomes (x, yOrigin - y).
    void SetYOrigin(double height) { yOrigin_ = height; }

    // Adds a layer named after `name` and makes it current; the name is made
    // a valid DXF layer name (characters DXF forbids become "_", a name
    // already taken gets a number). Returns the name used. A name equal to
    // "0" makes layer 0 current.
    std::string AddLayer(std::string_view name);
    // The recording's calls become entities on the current layer.
    void Load(const DisplayList& list);

    const std::vector<std::string>& Layers() const { return layers_; }
    const std::vector<DxfEntity>& Entities() const { return entities_; }

    // The whole file.
    std::string Bytes() const;
    // Writes the file (replacing it only once it is complete); the error
    // line when it cannot be written.
    std::optional<QString> Save(const QString& path) const;

private:
    DxfVersion version_;
    bool metric_ = false;
    bool cutAway_ = true;
    double yOrigin_ = 0;
    std::vector<std::string> layers_{"0"};
    int current_ = 0;
    std::vector<DxfEntity> entities_;
};

// The text of an MTEXT entity: inline codes for font, bold, italic and
// colour (index) around the text, whose backslashes, braces and carets are
// escaped and whose line breaks become \P. (Underline and strike-out have
// codes too, but LibreCAD shows them as text, so they are left out.)
std::string MTextContent(const DxfEntity& e);

// A DXF real: shortest form, always with a decimal point.
std::string DxfReal(double v);

}  // namespace krvvu
