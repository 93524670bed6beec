// The layer table of one plan, built from the layer names its elements carry.
// It decides which elements are drawn and which layer is active.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace krvvu {

class Plan;

inline constexpr int kLayerNameMax = 10;
inline constexpr std::string_view kBaseLayerName = "Base Layer";

struct LayerEntry {
    std::string name;  // as first met, at most 10 characters
    uint8_t active = 0;
    uint8_t visible = 1;
};

class LayerTable {
public:
    bool AddLayer(std::string_view name);
    int FindLayer(std::string_view name) const;
    bool IsLayerVisible(std::string_view name) const;
    void SetLayerVisible(std::string_view name, bool visible);
    void SetAllVisible(bool visible);
    std::string ActiveLayerName() const;
    bool ActiveLayerVisible() const { return IsLayerVisible(ActiveLayerName()); }
    int HiddenCount() const;
    void MakeFirstActive();
    void ClearLayers();
    void SortLayers();
    // Renames in the elements of the plan; the table entry itself is renamed
    // with RenameEntry by the caller, which checks the new name first.
    static void RenameLayerInElements(Plan& plan, std::string_view oldName, std::string_view newName);

    int Count() const { return int(entries_.size()); }
    const LayerEntry& Entry(int i) const { return entries_.at(size_t(i)); }
    void SetActiveAt(int i, bool active) { entries_.at(size_t(i)).active = active ? 1 : 0; }
    void SetVisibleAt(int i, bool visible) { entries_.at(size_t(i)).visible = visible ? 1 : 0; }
    // Replaces entry i's name (cut to 10 characters) and re-sorts.
    void RenameEntry(int i, std::string_view name);
    bool SortOn() const { return sorted_; }

    // Bulk building while a plan is read: names are collected in file order
    // (the first spelling met wins) and sorted once by FinishBulk. The result
    // is the same as AddLayer for each name, without a sort per new name.
    void AddLayerBulk(std::string_view name);
    void FinishBulk() { SortLayers(); }

private:
    void Reindex();

    std::vector<LayerEntry> entries_;
    // Upper-cased name -> position, so that a lookup per drawn element stays cheap.
    std::unordered_map<std::string, int> index_;
    bool sorted_ = true;  // on from creation; nothing turns it off
};

}  // namespace krvvu
