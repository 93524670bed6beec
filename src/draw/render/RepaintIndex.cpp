#include "draw/render/RepaintIndex.h"

#include <algorithm>
#include <array>

#include "draw/canvas/RasterCanvas.h"
#include "draw/render/DrawContext.h"
#include "draw/render/TwoHalves.h"
#include "plan/Plan.h"

namespace krvvu {

namespace {

// Thrown out of a build that was cancelled.
struct Cancelled {};

// An element spanning more cells than this is kept in one list checked on
// every query rather than in each of its cells.
constexpr int64_t kMostCellsPerElement = 16;
// Cells along the longer side of the plan's reach at most.
constexpr int64_t kMostCellsPerSide = 512;

// A hash of a few records spread over the plan: an owner that replaces a
// plan's elements in place without clearing the index is caught for all
// but a change that misses every sampled record.
uint64_t Fingerprint(const Plan& plan) {
    uint64_t h = 1469598103934665603ull;
    const int n = plan.Count();
    const int samples = std::min(n, 64);
    for (int s = 0; s < samples; ++s) {
        const int i = samples == 1 ? 0 : int(int64_t(s) * (n - 1) / (samples - 1));
        for (uint8_t b : plan.At(i).Rec().bytes) h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

}  // namespace

bool RepaintIndex::Usable(const DrawContext& ctx) const {
    return !ctx.view.printing && !ctx.view.previewActive && !ctx.renderOverride;
}

RepaintIndex::PlanId RepaintIndex::IdOf(const Plan& plan) {
    return {&plan, plan.Count(), plan.fileName, Fingerprint(plan)};
}

bool RepaintIndex::CurrentFor(const DrawContext& ctx, const PlanId& id) const {
    return key_ && key_->plan == id && key_->zoom == ctx.view.zoomDivisor && key_->metric == ctx.view.metricMode &&
           key_->settings == ctx.settings;
}

void RepaintIndex::Clear() {
    key_.reset();
    boxes_.clear();
    flags_.clear();
    always_.clear();
    large_.clear();
    cellStart_.clear();
    cellItems_.clear();
    seen_.clear();
    gridFilled_ = false;
    walked_ = false;
}

void RepaintIndex::Build(DrawContext& ctx, const Plan& plan, const PlanId& id) {
    Clear();
    const int n = plan.Count();
    RasterCanvas measuring(1, 1);
    const ReachMargins margins = ReachMarginsOf(ctx);
    boxes_.resize(size_t(n));
    flags_.assign(size_t(n), 0);
    // Each half of a large plan is measured on a thread of its own, the
    // second with a context and canvas of its own; each writes only its own
    // elements' boxes and flags.
    struct Part {
        std::vector<int32_t> always;
        int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    };
    std::array<Part, 2> parts;
    // Copied before the halves start, while nothing else uses the context.
    // The halves end before this build returns, so the second may read the
    // caller's macro values, and it must see the caller's cancel flag.
    std::optional<DrawContext> second;
    if (n >= kSplitElementsFrom) {
        second.emplace(ctx.CopyForAnotherThread());
        second->macros = ctx.macros;
        second->budget.cancel = ctx.budget.cancel;
    }
    const int halves = InTwoHalves(n, [&](int begin, int end, int half) {
        std::optional<RasterCanvas> ownCanvas;
        if (half == 1) ownCanvas.emplace(1, 1);
        DrawContext& c = half == 1 ? *second : ctx;
        Canvas& m = half == 1 ? static_cast<Canvas&>(*ownCanvas) : measuring;
        // Gathered here and stored once: the two halves' parts lie side by
        // side, and writing them on every element would pass their cache
        // line back and forth between the two threads.
        Part part;
        for (int i = begin; i < end; ++i) {
            // A repaint on another thread that is cancelled stops measuring too;
            // the caller then finds no index.
            if ((i & 1023) == 0 && c.budget.Cancelled()) throw Cancelled();
            const ElementRec& e = plan.At(i).Rec();
            const auto [r, changes] = ReachAndChangeOf(c, e, margins, m);
            if (changes) flags_[size_t(i)] |= kChanges;
            if (!r) {
                part.always.push_back(i);
                continue;
            }
            boxes_[size_t(i)] = *r;
            flags_[size_t(i)] |= kBounded;
            part.left = std::min(part.left, r->left), part.top = std::min(part.top, r->top);
            part.right = std::max(part.right, r->right), part.bottom = std::max(part.bottom, r->bottom);
        }
        parts[size_t(half)] = std::move(part);
    });
    always_ = std::move(parts[0].always);
    if (halves == 2) always_.insert(always_.end(), parts[1].always.begin(), parts[1].always.end());
    const int64_t left = std::min(parts[0].left, parts[1].left), top = std::min(parts[0].top, parts[1].top);
    const int64_t right = std::max(parts[0].right, parts[1].right);
    const int64_t bottom = std::max(parts[0].bottom, parts[1].bottom);
    // A uniform grid over the bounded reaches; cells square and a few hundred
    // along the longer side. Its cells are filled when a query first needs
    // them (FillGrid).
    if (left <= right) {
        const int64_t span = std::max(right - left, bottom - top) + 1;
        cell_ = std::max<int64_t>(16, (span + kMostCellsPerSide - 1) / kMostCellsPerSide);
        gridLeft_ = left, gridTop_ = top;
        cols_ = int32_t((right - left) / cell_ + 1);
        rows_ = int32_t((bottom - top) / cell_ + 1);
    } else {
        cols_ = rows_ = 0;
    }

    Key key;
    key.plan = id;
    key.zoom = ctx.view.zoomDivisor;
    key.metric = ctx.view.metricMode;
    key.settings = ctx.settings;
    key_ = std::move(key);
}

void RepaintIndex::FillGrid() {
    const size_t n = boxes_.size();
    std::vector<int32_t> counts(size_t(cols_) * size_t(rows_) + 1, 0);
    auto cellsOf = [&](const ReachBox& b, auto&& each) {
        const int64_t c0 = (b.left - gridLeft_) / cell_, c1 = (b.right - gridLeft_) / cell_;
        const int64_t r0 = (b.top - gridTop_) / cell_, r1 = (b.bottom - gridTop_) / cell_;
        for (int64_t r = r0; r <= r1; ++r)
            for (int64_t c = c0; c <= c1; ++c) each(size_t(r * cols_ + c));
    };
    auto isLarge = [&](const ReachBox& b) {
        const int64_t w = (b.right - gridLeft_) / cell_ - (b.left - gridLeft_) / cell_ + 1;
        const int64_t h = (b.bottom - gridTop_) / cell_ - (b.top - gridTop_) / cell_ + 1;
        return w * h > kMostCellsPerElement;
    };
    large_.clear();
    for (size_t i = 0; i < n; ++i) {
        if (!Bounded(int32_t(i))) continue;
        if (isLarge(boxes_[i])) {
            large_.push_back(int32_t(i));
            continue;
        }
        cellsOf(boxes_[i], [&](size_t k) { ++counts[k + 1]; });
    }
    for (size_t k = 1; k < counts.size(); ++k) counts[k] += counts[k - 1];
    cellStart_ = counts;
    cellItems_.resize(size_t(counts.back()));
    for (size_t i = 0; i < n; ++i) {
        if (!Bounded(int32_t(i)) || isLarge(boxes_[i])) continue;
        cellsOf(boxes_[i], [&](size_t k) { cellItems_[size_t(counts[k]++)] = int32_t(i); });
    }
    seen_.assign(n, 0);
    round_ = 0;
    gridFilled_ = true;
}

void RepaintIndex::Collect(const CanvasRect& area) {
    visits_.clear();
    const size_t n = boxes_.size();
    const int64_t c0 = std::max<int64_t>(0, (int64_t(area.left) - gridLeft_) / cell_);
    const int64_t c1 = std::min<int64_t>(cols_ - 1, (int64_t(area.right) - gridLeft_) / cell_);
    const int64_t r0 = std::max<int64_t>(0, (int64_t(area.top) - gridTop_) / cell_);
    const int64_t r1 = std::min<int64_t>(rows_ - 1, (int64_t(area.bottom) - gridTop_) / cell_);
    const bool outside = int64_t(area.right) < gridLeft_ || int64_t(area.bottom) < gridTop_ || c0 > c1 || r0 > r1;
    const int64_t cells = outside ? 0 : (c1 - c0 + 1) * (r1 - r0 + 1);
    // An area covering much of the grid is served by one walk in file order,
    // and so is the first query after a build: the first picture of a plan
    // need not wait for the grid, which the next query fills.
    if (cells * 4 > int64_t(cols_) * rows_ || (!gridFilled_ && !walked_)) {
        walked_ = true;
        for (size_t i = 0; i < n; ++i)
            if (!Bounded(int32_t(i)) || boxes_[i].Meets(area)) visits_.push_back(int32_t(i));
        return;
    }
    if (!gridFilled_) FillGrid();
    if (++round_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        round_ = 1;
    }
    auto take = [&](int32_t i) {
        if (seen_[size_t(i)] == round_) return;
        seen_[size_t(i)] = round_;
        if (boxes_[size_t(i)].Meets(area)) visits_.push_back(i);
    };
    for (int64_t r = r0; r <= r1 && !outside; ++r) {
        for (int64_t c = c0; c <= c1; ++c) {
            const size_t k = size_t(r * cols_ + c);
            for (int32_t j = cellStart_[k]; j < cellStart_[k + 1]; ++j) take(cellItems_[size_t(j)]);
        }
    }
    for (int32_t i : large_) take(i);
    visits_.insert(visits_.end(), always_.begin(), always_.end());
    std::sort(visits_.begin(), visits_.end());
}

bool RepaintIndex::TryBuild(DrawContext& ctx, const Plan& plan, const PlanId& id) {
    try {
        Build(ctx, plan, id);
        return true;
    } catch (...) {
        // An element that cannot be measured: repaints visit them all.
        Clear();
        return false;
    }
}

const std::vector<int32_t>* RepaintIndex::Visits(DrawContext& ctx, const Plan& plan, const CanvasRect& area) {
    if (!Usable(ctx)) return nullptr;
    const PlanId id = IdOf(plan);
    if (!CurrentFor(ctx, id) && !TryBuild(ctx, plan, id)) return nullptr;
    Collect(area);
    return &visits_;
}

bool RepaintIndex::AreaDependsOnOutside(DrawContext& ctx, const Plan& plan, const CanvasRect& area) {
    const std::vector<int32_t>* visits = Visits(ctx, plan, area);
    if (!visits) return true;
    for (int32_t i : *visits)
        if (!Bounded(i) || ReachesBeyondItsArea(plan.At(i).Rec(), ctx.budget)) return true;
    return false;
}

}  // namespace krvvu
