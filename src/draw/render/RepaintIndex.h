// A spatial index of where a plan's elements can reach on the screen, so that
// a repaint visits only the elements that can touch the area it draws, still
// in file order (raster modes such as xor depend on the order). The window
// keeps one and hands it to its drawings through the context. The first
// repaint that needs it builds it (measuring every element costs about a
// fifth of drawing every element), and it is built again when the plan, the
// zoom or the settings it measured with have changed.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "draw/canvas/Canvas.h"
#include "draw/render/ElementReach.h"
#include "settings/Settings.h"

namespace krvvu {

class Plan;
struct DrawContext;

class RepaintIndex {
public:
    // Which plan: its elements as far as a quick look tells them apart.
    struct PlanId {
        const Plan* plan = nullptr;
        int count = -1;
        QString fileName;
        uint64_t fingerprint = 0;
        friend bool operator==(const PlanId&, const PlanId&) = default;
    };
    static PlanId IdOf(const Plan& plan);

    // The elements of `plan` that can reach `area` (device units, as the
    // canvas's clip box gives it), in file order; nothing when every element
    // must be visited (printing, a preview, an override that sees every
    // element). Builds the index first when it is out of date.
    const std::vector<int32_t>* Visits(DrawContext& ctx, const Plan& plan, const CanvasRect& area);

    // True when some element that reaches `area` draws pixels that depend on
    // pixels outside it, so the area cannot be drawn on its own.
    bool AreaDependsOnOutside(DrawContext& ctx, const Plan& plan, const CanvasRect& area);

    // Forgets the index; the next repaint builds it anew. For owners that
    // change the elements of a plan in place.
    void Clear();

    // Whether the index was built for this plan, view and settings.
    bool Current(const DrawContext& ctx, const Plan& plan) const { return CurrentFor(ctx, IdOf(plan)); }
    // Whether element i of the current index has a bounded reach, and
    // whether it reads differently from one repaint to the next.
    bool Bounded(int32_t i) const { return Flag(i, kBounded); }
    bool ChangesByItself(int32_t i) const { return Flag(i, kChanges); }

private:
    // What the boxes were measured with.
    struct Key {
        PlanId plan;
        int32_t zoom = 0;
        bool metric = false;
        Settings settings;
    };

    static constexpr uint8_t kBounded = 1, kChanges = 2;

    bool Flag(int32_t i, uint8_t f) const { return i >= 0 && size_t(i) < flags_.size() && (flags_[size_t(i)] & f); }
    bool Usable(const DrawContext& ctx) const;
    bool CurrentFor(const DrawContext& ctx, const PlanId& id) const;
    bool TryBuild(DrawContext& ctx, const Plan& plan, const PlanId& id);
    void Build(DrawContext& ctx, const Plan& plan, const PlanId& id);
    void Collect(const CanvasRect& area);
    // Sorts the bounded elements into the grid's cells.
    void FillGrid();

    std::optional<Key> key_;
    std::vector<ReachBox> boxes_;
    std::vector<uint8_t> flags_;   // kBounded, kChanges
    std::vector<int32_t> always_;  // elements without a bounded reach
    std::vector<int32_t> large_;   // elements spanning many cells
    int64_t gridLeft_ = 0, gridTop_ = 0, cell_ = 1;
    int32_t cols_ = 0, rows_ = 0;
    std::vector<int32_t> cellStart_;  // cols_ * rows_ + 1 offsets into cellItems_
    std::vector<int32_t> cellItems_;
    std::vector<int32_t> visits_;
    std::vector<uint32_t> seen_;
    uint32_t round_ = 0;
    bool gridFilled_ = false;  // the cells above (large_ too) hold the boxes
    bool walked_ = false;      // a query was served since the build
};

}  // namespace krvvu
