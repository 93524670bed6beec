/*
 * Checks the layer table a plan keeps. Names are matched ignoring case and cut to ten characters.
 * Entries stay sorted by name ignoring case, and their visible and active flags move with them. A
 * missing name reads as visible or as -1. Renaming takes two calls: the static helper renames the
 * layer in the plan's elements, and RenameEntry renames the table entry.
 */
#include <gtest/gtest.h>

#include "plan/LayerTable.h"
#include "plan/Plan.h"
#include "plan/PlanWriter.h"

namespace krvvu {
namespace {

// Collects entry names in table order, so each comparison also checks the sort.
std::vector<std::string> Names(const LayerTable& t) {
    std::vector<std::string> r;
    for (int i = 0; i < t.Count(); ++i) r.push_back(t.Entry(i).name);
    return r;
}

TEST(LayerTable, NamesAreUniqueIgnoringCaseFirstSpellingWins) {
    LayerTable t;
    EXPECT_TRUE(t.AddLayer("walls"));
    // Lookup ignores case, so both later spellings are refused and the first spelling is the one
    // stored.
    EXPECT_FALSE(t.AddLayer("Walls"));
    EXPECT_FALSE(t.AddLayer("WALLS"));
    EXPECT_EQ(Names(t), std::vector<std::string>{"walls"});
}

TEST(LayerTable, SortedIgnoringCaseAndFirstMadeActive) {
    LayerTable t;
    for (auto n : {"b", "A", "c"}) t.AddLayer(n);
    t.MakeFirstActive();
    // The names were added as b, A, c; sorting ignoring case gives A, b, c, and MakeFirstActive
    // then marks index 0.
    EXPECT_EQ(Names(t), (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_EQ(t.ActiveLayerName(), "A");
    EXPECT_TRUE(t.ActiveLayerVisible());
}

TEST(LayerTable, FlagsFollowTheirEntryThroughSorting) {
    LayerTable t;
    t.AddLayer("b");
    // "b" is hidden through another spelling. It then moves from index 0 to 1 once "a" is added,
    // and its flag must move with it.
    t.SetLayerVisible("B", false);
    t.AddLayer("B2");
    t.AddLayer("a");
    EXPECT_FALSE(t.IsLayerVisible("b"));
    EXPECT_TRUE(t.IsLayerVisible("B2"));
    EXPECT_TRUE(t.IsLayerVisible("a"));
    EXPECT_EQ(t.HiddenCount(), 1);
    t.SetAllVisible(false);
    EXPECT_EQ(t.HiddenCount(), 3);
    t.SetAllVisible(true);
    EXPECT_EQ(t.HiddenCount(), 0);
}

TEST(LayerTable, MissingNamesAndEmptyTables) {
    LayerTable t;
    EXPECT_TRUE(t.IsLayerVisible("anything"));
    EXPECT_EQ(t.ActiveLayerName(), "");
    EXPECT_EQ(t.FindLayer("x"), -1);
    t.MakeFirstActive();  // no entries: nothing to do
    t.AddLayer("");
    EXPECT_EQ(t.FindLayer(""), 0);
    t.SetLayerVisible("", false);
    EXPECT_FALSE(t.IsLayerVisible(""));
    EXPECT_TRUE(t.IsLayerVisible("not there"));
    t.SetLayerVisible("not there", false);  // no change
    EXPECT_EQ(t.HiddenCount(), 1);
    t.ClearLayers();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_TRUE(t.IsLayerVisible(""));
}

TEST(LayerTable, NamesAreCutToTenCharacters) {
    LayerTable t;
    EXPECT_TRUE(t.AddLayer("ABCDEFGHIJKLMN"));
    EXPECT_EQ(t.Entry(0).name, "ABCDEFGHIJ");
    // Cut to ten characters this becomes "abcdefghij", which equals the stored name ignoring case,
    // so it is refused.
    EXPECT_FALSE(t.AddLayer("abcdefghijXYZ"));
    EXPECT_EQ(t.Count(), 1);
}

TEST(LayerTable, MakeFirstActiveKeepsOtherFlags) {
    LayerTable t;
    t.AddLayer("a");
    t.AddLayer("b");
    // Index 1 is made active first, so the check shows that MakeFirstActive clears no other flag.
    t.SetActiveAt(1, true);
    t.MakeFirstActive();
    EXPECT_TRUE(t.Entry(0).active);
    EXPECT_TRUE(t.Entry(1).active);
    EXPECT_EQ(t.ActiveLayerName(), "a");
}

TEST(LayerTable, RenameInElementsAndEntry) {
    Plan plan;
    plan.Add(writer::Line({0, 0}, {1, 1}, 0, 1, 0, "walls"));
    plan.Add(writer::Line({0, 0}, {1, 1}, 0, 1, 0, "WALLS"));
    plan.Add(writer::Line({0, 0}, {1, 1}, 0, 1, 0, "doors"));
    LayerTable& t = plan.Layers();
    for (auto n : {"walls", "doors"}) t.AddLayer(n);
    // Both spellings of walls in the elements change, and the new name is cut to the ten
    // characters "Partitions".
    LayerTable::RenameLayerInElements(plan, "Walls", "Partitions-long");
    EXPECT_EQ(plan.At(0).Rec().LayerName(), "Partitions");
    EXPECT_EQ(plan.At(1).Rec().LayerName(), "Partitions");
    EXPECT_EQ(plan.At(2).Rec().LayerName(), "doors");
    // The entry is re-sorted after renaming, so "doors" now comes first.
    t.RenameEntry(t.FindLayer("walls"), "Partitions");
    EXPECT_EQ(Names(t), (std::vector<std::string>{"doors", "Partitions"}));
    EXPECT_EQ(t.FindLayer("PARTITIONS"), 1);
    EXPECT_EQ(t.FindLayer("walls"), -1);
}

}  // namespace
}  // namespace krvvu
