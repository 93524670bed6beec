/*
 * Binds each key of the settings file to a member of Settings through compile-time chains of
 * member pointers, and drives both the full load and the grouped writes from that one table. Field
 * makes a pair of plain function pointers that copy a member into or out of a SettingValue of the
 * member's own type. ReadInto turns that value into a typed Read call with the current value as
 * default. ReadSettingsKeys walks the table in order, while WriteSettingsGroup picks the entries
 * whose write slots name a group, sorts them by place and writes each one through
 * WriteSettingsKey. The table is a constexpr array, so its entries, and pointers taken to them,
 * last for the whole run.
 */
#include "settings/SettingsTable.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace krvvu {

using namespace keys;

namespace {

// The member at the end of a chain of member pointers: s.*A, (s.*A).*B, ...
template <auto First, auto... Rest>
constexpr auto& MemberAt(auto& object) {
    // With one pointer left, the member itself is returned by reference. Otherwise the function
    // steps into that member and recurses on the rest, so MemberAt<&Settings::dim,
    // &DimensionStyle::usaType>(s) is s.dim.usaType.
    if constexpr (sizeof...(Rest) == 0) {
        return object.*First;
    } else {
        return MemberAt<Rest...>(object.*First);
    }
}

// Each distinct Path gets its own pair of captureless lambdas, which convert to SettingField's get
// and set function pointers. The member's type must be one of SettingValue's alternatives, or the
// variant construction and std::get do not compile.
template <auto... Path>
constexpr SettingField Field{
    [](const Settings& s) {
        const auto& m = MemberAt<Path...>(s);
        // in_place_type stores the value under the alternative whose type is exactly the member's
        // type, with cv and reference stripped.
        return SettingValue(std::in_place_type<std::remove_cvref_t<decltype(m)>>, m);
    },
    [](Settings& s, const SettingValue& v) {
        auto& m = MemberAt<Path...>(s);
        // std::get throws std::bad_variant_access if v holds another alternative; values that come
        // from this same field's get always match.
        m = std::get<std::remove_cvref_t<decltype(m)>>(v);
    },
};

// Shorthand for members of the dimension style nested in Settings::dim, one step deeper than
// Field.
template <auto Member>
constexpr SettingField Dim = Field<&Settings::dim, Member>;

// A slot in a group shared by several keys; place 1 is written first, and entries with equal
// places keep their table order.
constexpr WriteSlot In(WriteGroup group, int place) {
    return {group, place};
}
// A key written alone is the only member of its group, so its place is always 1.
constexpr WriteSlot Alone(SingleKey key) {
    return {key, 1};
}

using enum WriteGroup;
using D = DimensionStyle;
using S = Settings;

// In the order Load all has always read them; the places give each group's
// own order of writing.
constexpr SettingsKey kTable[] = {
    {{kOptions, "Keep HTML Form on Top"},
     Field<&S::optionsKeepHtmlFormOnTop>,
     {Alone(SingleKey::OptionsKeepHtmlFormOnTop)}},
    {{kDimensions, "Metric Mode"}, Field<&S::metricMode>, {In(DimensionFormat, 1)}},

    {{kLayers, "Use Layers"}, Field<&S::useLayers>},
    {{kLayers, "Keep Layers On Paste"}, Field<&S::keepLayersOnPaste>},
    {{kLayers, "Make New Layers Active"}, Field<&S::makeNewLayersActive>},

    {{kDimensions, "USA Dim Type"}, Dim<&D::usaType>, {In(DimensionFormat, 2)}},
    {{kDimensions, "Metric Dim Type"}, Dim<&D::metricUnit>, {In(DimensionFormat, 3)}},
    {{kDimensions, "Which Dimension Ends"}, Dim<&D::endStyle>, {In(DimensionFormat, 4)}},
    {{kDimensions, "FontSize"}, Dim<&D::fontSize>, {In(DimensionFormat, 5)}},
    {{kDimensions, "Font Name Dim Type"}, Dim<&D::fontName>, {In(DimensionFormat, 6)}},
    {{kDimensions, "Bold Font Dim Type"}, Dim<&D::bold>, {In(DimensionFormat, 7)}},
    {{kDimensions, "Italic Font Dim Type"}, Dim<&D::italic>, {In(DimensionFormat, 8)}},
    {{kDimensions, "Inline Vertical Text"}, Dim<&D::inlineVertical>, {In(DimensionFormat, 9)}},
    {{kDimensions, "Above Line Text"}, Dim<&D::aboveLine>, {In(DimensionFormat, 10)}},
    {{kDimensions, "Always Solid Line"}, Dim<&D::alwaysSolid>, {In(DimensionFormat, 11)}},

    {{kPrinting, "Print Line Boldness"}, Field<&S::printLineBoldness>, {Alone(SingleKey::PrintLineBoldness)}},
    {{kPrinting, "Text Size Factor"}, Field<&S::textSizeFactor>, {Alone(SingleKey::TextSizeFactor)}},

    {{kDirectories, "Open File"}, Field<&S::openFile>},
    {{kDirectories, "Default Open File"}, Field<&S::defaultOpenFile>},
    {{kDirectories, "Use Defailt Folders"}, Field<&S::useDefailtFolders>},
    {{kDirectories, "Save File"}, Field<&S::saveFile>},
    {{kDirectories, "Bitmap File"}, Field<&S::bitmapFile>},
    {{kDirectories, "Default Save File"}, Field<&S::defaultSaveFile>},
    {{kDirectories, "Backup Directory"}, Field<&S::backupDirectory>},
    {{kDirectories, "Compress Plans"}, Field<&S::compressPlans>},

    {{kPrinting, "Omit Dimensions if no room"}, Field<&S::omitDimensionsIfNoRoom>},

    {{kViewSettings, "Black and White"}, Field<&S::blackAndWhite>, {In(BlackAndWhite, 1)}},
    {{kViewSettings, "Rulers"}, Field<&S::rulers>, {In(ViewPanels, 1)}},
    {{kViewSettings, "Zoom Buttons"}, Field<&S::zoomButtons>, {In(ViewPanels, 3)}},
    {{kViewSettings, "Status Bar"}, Field<&S::statusBar>, {In(ViewPanels, 2)}},

    {{kWallSettings, "Draw Center Reference Line"}, Field<&S::drawCenterReferenceLine>},
    {{kWallSettings, "New Thickness"}, Field<&S::wallNewThickness>},
    {{kWallSettings, "Fill Color"}, Field<&S::wallFillColour>},
    {{kWallSettings, "Pen Color"}, Field<&S::wallPenColour>},
    {{kWallSettings, "Style"}, Field<&S::wallStyle>},
    {{kWallSettings, "Frame Thickness"}, Field<&S::wallFrameThickness>},
    {{kWallSettings, "Frame Spacing"}, Field<&S::wallFrameSpacing>},
    {{kWallSettings, "Solid Outlines"}, Field<&S::wallSolidOutlines>},

    {{kWindowSettings, "Window Color"}, Field<&S::windowColour>, {In(WindowOptions, 1)}},
    {{kWindowSettings, "Window Fill Patern"}, Field<&S::windowFillPatern>, {In(WindowOptions, 2)}},
    {{kWindowSettings, "Clear Background"}, Field<&S::clearBackground>, {In(WindowOptions, 3)}},
    {{kWindowSettings, "Window Outline type"}, Field<&S::windowOutlineType>, {In(WindowOptions, 4)}},
    {{kWindowSettings, "Window Outline Color"}, Field<&S::windowOutlineColour>, {In(WindowOptions, 5)}},
    {{kWindowSettings, "Window Thickness"}, Field<&S::windowThickness>, {In(WindowOptions, 6)}},

    {{kGeneral, "Use Cross Hairs"}, Field<&S::useCrossHairs>, {In(Hairs, 1)}},
    {{kGeneral, "Use Ruler Hairs"}, Field<&S::useRulerHairs>, {In(Hairs, 2)}},
    {{kGeneral, "Show MM Designations"}, Field<&S::showMmDesignations>, {Alone(SingleKey::ShowMmDesignations)}},
    {{kGeneral, "Text Scaling"}, Field<&S::textScaling>, {Alone(SingleKey::TextScaling)}},
    {{kGeneral, "Max Printed Text Size"}, Field<&S::maxPrintedTextSize>, {In(PrintedTextLimits, 1)}},
    {{kGeneral, "Min Printed Text Size"}, Field<&S::minPrintedTextSize>, {In(PrintedTextLimits, 2)}},
    {{kGeneral, "Show Max Printed Form"}, Field<&S::showMaxPrintedForm>, {In(TextLimitForm, 1)}},
    {{kGeneral, "Use Printer Manager"}, Field<&S::usePrinterManager>, {Alone(SingleKey::UsePrinterManager)}},
    {{kGeneral, "Use Print Preview"}, Field<&S::usePrintPreview>, {Alone(SingleKey::UsePrintPreview)}},
    {{kGeneral, "Center Printed Plan"}, Field<&S::centerPrintedPlan>, {Alone(SingleKey::CenterPrintedPlan)}},
    {{kGeneral, "Check Readonly Attribute"},
     Field<&S::checkReadonlyAttribute>,
     {Alone(SingleKey::CheckReadonlyAttribute)}},
    {{kGeneral, "Keep Bitmap Images in Memory"},
     Field<&S::keepBitmapImagesInMemory>,
     {Alone(SingleKey::KeepBitmapImagesInMemory)}},
    {{kGeneral, "Scale Figures to Metric"}, Field<&S::scaleFiguresToMetric>, {Alone(SingleKey::ScaleFiguresToMetric)}},
    {{kGeneral, "Font Height for Predrawn Figures"}, Field<&S::fontHeightForPredrawnFigures>},
    {{kGeneral, "Use Saved Zoom And Position"}, Field<&S::useSavedZoomAndPosition>},
    {{kGeneral, "Show Error Message Alerts"}, Field<&S::showErrorMessageAlerts>},
    {{kGeneral, "Scan Folders For Bitmap Images"}, Field<&S::scanFoldersForBitmapImages>},
    {{kGeneral, "Keep Html Form on Top"}, Field<&S::keepHtmlFormOnTop>, {Alone(SingleKey::KeepHtmlFormOnTop)}},
    {{kGeneral, "Last Plan Name"}, Field<&S::lastPlanName>, {In(LastPlan, 1)}},
    {{kGeneral, "Print Snap Grid"}, Field<&S::printSnapGrid>},
    {{kGeneral, "Use New Moving Routine"}, Field<&S::useNewMovingRoutine>},
    {{kGeneral, "Paste Elements in Center"}, Field<&S::pasteElementsInCenter>},
    {{kGeneral, "Move View"}, Field<&S::moveView>},
    {{kGeneral, "Clockwise Rotation"}, Field<&S::clockwiseRotation>},
    {{kGeneral, "Zero Degrees at Top"}, Field<&S::zeroDegreesAtTop>},
    {{kGeneral, "Prompt on Shutdown"}, Field<&S::promptOnShutdown>, {In(Hairs, 3)}},
    {{kGeneral, "Maximum Usage Log Entries"}, Field<&S::maximumUsageLogEntries>, {In(Hairs, 4)}},
    {{kGeneral, "Parallel Line Spacing"}, Field<&S::parallelLineSpacing>},
    {{kGeneral, "Close First Parallel Line"}, Field<&S::closeFirstParallelLine>},
    {{kGeneral, "Log Unamed Files"}, Field<&S::logUnamedFiles>, {In(Hairs, 6)}},
    {{kGeneral, "Log Drawing Time"}, Field<&S::logDrawingTime>, {In(Hairs, 5)}},
    {{kGeneral, "Angle Indicator Clockwise"}, Field<&S::angleIndicatorClockwise>, {In(Hairs, 8)}},
    {{kGeneral, "Angle Indicator 0 At Top"}, Field<&S::angleIndicator0AtTop>, {In(Hairs, 7)}},

    {{kRegistryPath, "Path"}, Field<&S::registryPath>},

    {{kGeneral, "Top Tool Bar Visible"}, Field<&S::topToolBarVisible>},
    {{kGeneral, "Delete Options"}, Field<&S::deleteOptions>},
    {{kGeneral, "Automatic Figure Expansion"}, Field<&S::automaticFigureExpansion>},
    {{kGeneral, "Connect Dots Gap"}, Field<&S::connectDotsGap>},
    {{kGeneral, "Load on Startup"}, Field<&S::loadOnStartup>, {In(Hairs, 9)}},
    {{kGeneral, "Show Plan Size Dialog"}, Field<&S::showPlanSizeDialog>, {In(Hairs, 10)}},
    {{kGeneral, "Rotate And Resize New Images"}, Field<&S::rotateAndResizeNewImages>},
    {{kGeneral, "Word Wrap on Text Entry"}, Field<&S::wordWrapOnTextEntry>},
    {{kGeneral, "Remember Previous Text"}, Field<&S::rememberPreviousText>},
    {{kGeneral, "Keep Get Started Form on Top"}, Field<&S::keepGetStartedFormOnTop>},
    {{kGeneral, "Navigate with Viewport"}, Field<&S::navigateWithViewport>},
    {{kGeneral, "Use Stair Direction Symbol"}, Field<&S::useStairDirectionSymbol>},
    {{kGeneral, "Update Recent Figures"}, Field<&S::updateRecentFigures>},
    {{kGeneral, "Back Up Prior to Save"}, Field<&S::backUpPriorToSave>},

    {{kCursors, "Drawing Cursor"}, Field<&S::drawingCursor>, {In(Cursor, 1)}},

    {{kDrawingOptions, "Draw Level Plumb Lines"}, Field<&S::drawLevelPlumbLines>, {In(DrawingOptions, 2)}},
    {{kDrawingOptions, "Scroll with Mouse"}, Field<&S::scrollWithMouse>, {In(DrawingOptions, 3)}},
    {{kDrawingOptions, "Hide Under Outline"}, Field<&S::hideUnderOutline>, {In(DrawingOptions, 5)}},
    {{kDrawingOptions, "Display Door Dimensions"}, Field<&S::displayDoorDimensions>, {In(DoorOptions, 3)}},
    {{kDrawingOptions, "Door Dim Font Height"}, Field<&S::doorDimFontHeight>, {In(DoorOptions, 4)}},
    {{kDrawingOptions, "Line Color"}, Field<&S::lineColour>, {In(LineColour, 1)}},
    {{kDrawingOptions, "Connect Lines if Close"}, Field<&S::connectLinesIfClose>, {In(DrawingOptions, 1)}},
    {{kDrawingOptions, "Right Mouse Button Usage"}, Field<&S::rightMouseButtonUsage>, {In(DrawingOptions, 4)}},
    {{kDrawingOptions, "Draw Doors with Thin Lines"}, Field<&S::drawDoorsWithThinLines>, {In(DoorOptions, 2)}},
    {{kDrawingOptions, "Doors Open 90 Degrees"}, Field<&S::doorsOpen90Degrees>, {In(DoorOptions, 1)}},
    {{kDrawingOptions, "Default Drawing Tool"}, Field<&S::defaultDrawingTool>, {In(DrawingOptions, 6)}},
    {{kDrawingOptions, "Door Fixed Open Angle"}, Field<&S::doorFixedOpenAngle>, {In(DoorOptions, 5)}},

    {{kUserPaper, "Paper Width"}, Field<&S::paperWidth>, {In(Paper, 1)}},
    {{kUserPaper, "Paper Height"}, Field<&S::paperHeight>, {In(Paper, 2)}},

    {{kOptions, "Desired Fax Baud"}, Field<&S::desiredFaxBaud>},
    {{kOptions, "Preview Size Factor"}, Field<&S::previewSizeFactor>, {Alone(SingleKey::PreviewSizeFactor)}},

    {{kScaledPatterns, "Scaled Fill Direction"}, Field<&S::scaledFillDirection>},
    {{kScaledPatterns, "Scaled Fill Style"}, Field<&S::scaledFillStyle>},
    {{kScaledPatterns, "Scaled Fill Color"}, Field<&S::scaledFillColour>},
    {{kScaledPatterns, "Scaled Line Color"}, Field<&S::scaledLineColour>},

    {{kSupportEmail, "Name"}, Field<&S::supportName>, {In(SupportSender, 1)}},
    {{kSupportEmail, "Email"}, Field<&S::supportEmail>, {In(SupportSender, 2)}},

    {{kRulers, "Offset Rulers"}, Field<&S::offsetRulers>, {In(RulerOffset, 1)}},

    // One correction for both directions; written back by no group.
    {.key = {kGeneral, "Print Scale Correction"},
     .field = Field<&S::printScaleCorrectionX>,
     .alsoReadInto = Field<&S::printScaleCorrectionY>},

    {{kOptions, "Show Alter Dimension Prompt"}, Field<&S::showAlterDimensionPrompt>},
};

// A round trip through the variant: get gives the member's current value, std::visit calls the
// Read overload for that alternative's type with the value as both default and target, and set
// stores the result back. For a quint16 member, a file integer of 70000 becomes 70000 & 0xFFFF =
// 4464.
void ReadInto(const IniReader& r, const Key& key, const SettingField& field, Settings& s) {
    SettingValue v = field.get(s);
    std::visit([&](auto& value) { Read(r, key, value); }, v);
    field.set(s, v);
}

}  // namespace

// A span over the static array, so callers see every entry in load order.
std::span<const SettingsKey> SettingsKeyTable() {
    return kTable;
}

void ReadSettingsKey(const IniReader& r, const SettingsKey& entry, Settings& s) {
    ReadInto(r, entry.key, entry.field, s);
    // An entry with alsoReadInto reads the same key a second time into that member, using that
    // member's own current value as the default; Print Scale Correction fills both X and Y this
    // way.
    if (entry.alsoReadInto) ReadInto(r, entry.key, entry.alsoReadInto, s);
}

void WriteSettingsKey(IniWriter& w, const SettingsKey& entry, const Settings& s) {
    // Only field is written, never alsoReadInto, so a key that is read into two members is written
    // from the first.
    std::visit([&](const auto& value) { Write(w, entry.key, value); }, entry.field.get(s));
}

void ReadSettingsKeys(const IniReader& r, Settings& s) {
    // Each read uses the member's value on entry as its default, so whatever s holds before the
    // call survives for keys absent from the file.
    for (const SettingsKey& entry : kTable) ReadSettingsKey(r, entry, s);
}

void WriteSettingsGroup(IniWriter& w, const WriteGroupId& group, const Settings& s) {
    // Read-only entries keep two default slots whose group is monostate. Without this return, a
    // monostate request would match all of them, because equal variants compare equal.
    if (std::holds_alternative<std::monostate>(group)) return;  // the empty slots name no group
    struct Placed {
        int place;
        const SettingsKey* entry;
    };
    std::vector<Placed> keys;
    // The whole table is scanned because an entry naming the group can sit anywhere in it.
    // ViewPanels finds Rulers 1, Zoom Buttons 3 and Status Bar 2 in table order.
    for (const SettingsKey& entry : kTable)
        for (const WriteSlot& slot : entry.writes)
            if (slot.group == group) keys.push_back({slot.place, &entry});
    // After sorting, that example writes Rulers, Status Bar, Zoom Buttons. stable_sort keeps table
    // order between equal places. A group that no entry names leaves keys empty and writes
    // nothing.
    std::stable_sort(keys.begin(), keys.end(), [](const Placed& a, const Placed& b) { return a.place < b.place; });
    // The pointers into kTable stay valid because the table is static.
    for (const Placed& k : keys) WriteSettingsKey(w, *k.entry, s);
}

}  // namespace krvvu
