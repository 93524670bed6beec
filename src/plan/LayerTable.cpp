/*
 * Keeps layer entries in a vector, sorted by name ignoring case, and a map from upper-cased name
 * to vector position, so lookups are cheap. Anything that moves entries or changes names must call
 * Reindex, or the map points at wrong positions. Stored names are cut to 10 characters; lookups
 * compare ignoring case.
 */
#include "plan/LayerTable.h"

#include <algorithm>

#include "plan/AnsiText.h"
#include "plan/Plan.h"

namespace krvvu {

bool LayerTable::AddLayer(std::string_view name) {
    // Names are kept cut to 10 characters, so uniqueness is judged on the cut name.
    if (FindLayer(name.substr(0, kLayerNameMax)) >= 0) return false;
    AddLayerBulk(name);
    SortLayers();
    return true;
}

void LayerTable::AddLayerBulk(std::string_view name) {
    const std::string_view cut = name.substr(0, kLayerNameMax);
    // try_emplace leaves an existing key untouched, so the first spelling met keeps its entry and
    // a later name that differs only in case adds nothing.
    auto [it, inserted] = index_.try_emplace(AnsiUpper(cut), int(entries_.size()));
    if (!inserted) return;
    LayerEntry e;
    e.name = std::string(cut);
    entries_.push_back(std::move(e));
}

int LayerTable::FindLayer(std::string_view name) const {
    if (entries_.empty()) return -1;
    const auto it = index_.find(AnsiUpper(name));
    return it == index_.end() ? -1 : it->second;
}

bool LayerTable::IsLayerVisible(std::string_view name) const {
    const int i = FindLayer(name);
    // A name the table does not hold counts as visible, so elements on unknown layers are still
    // drawn.
    return i < 0 || entries_[size_t(i)].visible != 0;
}

void LayerTable::SetLayerVisible(std::string_view name, bool visible) {
    const int i = FindLayer(name);
    if (i >= 0) entries_[size_t(i)].visible = visible ? 1 : 0;
}

void LayerTable::SetAllVisible(bool visible) {
    for (auto& e : entries_) e.visible = visible ? 1 : 0;
}

std::string LayerTable::ActiveLayerName() const {
    for (const auto& e : entries_)
        if (e.active) return e.name;
    return {};
}

int LayerTable::HiddenCount() const {
    return int(std::count_if(entries_.begin(), entries_.end(), [](const LayerEntry& e) { return e.visible == 0; }));
}

void LayerTable::MakeFirstActive() {
    if (!entries_.empty()) entries_.front().active = 1;
}

void LayerTable::ClearLayers() {
    entries_.clear();
    index_.clear();
}

void LayerTable::SortLayers() {
    if (!sorted_ || entries_.size() < 2) return;
    std::stable_sort(entries_.begin(), entries_.end(), [](const LayerEntry& a, const LayerEntry& b) {
        return AnsiCompareText(a.name, b.name) < 0;
    });
    // The sort moves entries, so every position held in the map is stale until rebuilt.
    Reindex();
}

void LayerTable::RenameEntry(int i, std::string_view name) {
    entries_.at(size_t(i)).name = std::string(name.substr(0, kLayerNameMax));
    // Reindex comes first because SortLayers reindexes only when it sorts; with fewer than two
    // entries the map would otherwise still hold the old name.
    Reindex();
    SortLayers();
}

void LayerTable::Reindex() {
    index_.clear();
    // When two entries share an upper-cased name, try_emplace keeps the first position.
    for (size_t i = 0; i < entries_.size(); ++i) index_.try_emplace(AnsiUpper(entries_[i].name), int(i));
}

void LayerTable::RenameLayerInElements(Plan& plan, std::string_view oldName, std::string_view newName) {
    const std::string old(oldName);  // the caller may pass a view into an element
    const std::string_view cut = newName.substr(0, kLayerNameMax);
    for (int i = 0; i < plan.Count(); ++i) {
        ElementRec& r = plan.At(i).Rec();
        // The new name is cut to 10 characters, matching what the table stores.
        if (AnsiSameText(r.LayerName(), old)) r.SetLayerName(cut);
    }
}

}  // namespace krvvu
